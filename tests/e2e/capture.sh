#!/usr/bin/env bash
# The capture screen through both programs, with a picture and
# with the moving test scene as the camera: the screen opens in background
# mode, a grab is taken as the background, the mode toggle goes to frames,
# two takes at the append place add frames 1 and 2, and the exit gives the
# main screen back with both in the list.
set -u
source "$(dirname "$0")/lib.bash"

# is SHOT X Y R G B: pixel (x, y) has about that colour.
is() {
  pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 |
    awk -v r="$4" -v g="$5" -v b="$6" 'function near(a, c) { return a - c <= 8 && c - a <= 8 }
      { exit !(near($1, r) && near($2, g) && near($3, b)) }'
}
black="0 0 0" white="240 240 240"

# The camera: black on the left, white on the right.
ppmmake rgb:00/00/00 160 200 >"$tmp/left.ppm"
ppmmake rgb:ff/ff/ff 160 200 >"$tmp/right.ppm"
pnmcat -lr "$tmp/left.ppm" "$tmp/right.ppm" | pnmtopng >"$tmp/camera.png"

# Panel rows count from the strip's top once the pointer is in it.
panel() { printf 'move %d %d\nclick %d %d\nwait 6\n' "$1" $((157 + $2)) "$1" "$2"; }
{
  printf 'wait 10\nmove 50 50\nwait 4\nshot before.png\nclick 274 35\nwait 10\n'
  panel 236 21             # grab at eight greys
  printf 'shot background.png\n'
  panel 265 21             # take it as the background
  panel 119 21             # to frames: the append place grabs
  printf 'shot frames.png\n'
  panel 265 21             # take: frame 1, then a fresh grab
  panel 265 21             # frame 2
  panel 294 21             # leave
  printf 'move 50 50\nwait 4\nshot main.png\n'
  printf 'click 280 90\nwait 4\nclick 191 124\nwait 10\n'
} >"$tmp/script.txt"

for prog in "${progs[@]}"; do
for camera in "$tmp/camera.png" test; do
  d="$tmp/run-$(basename "$prog")-$(basename "$camera")"
  mkdir -p "$d/c"
  cp "$title" "$d/c/STPXT.PIC"
  cp "$(dirname "${progs[0]}")/generated/k_card.drv" "$d/c/K_CARD.DRV"
  (cd "$d" && "$prog" --headless --timeout 20 --camera "$camera" --drive "C=$d/c" --script "$tmp/script.txt" \
    --log log >out 2>err </dev/null)
  rc=$?
  what="$(basename "$prog"), camera $(basename "$camera")"
  [ "$rc" -eq 0 ] || fail "$what: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$what: the log does not end with exit 0"
  grep -q '^alert' "$d/log" && fail "$what: an alert was shown: $(grep '^alert' "$d/log" | head -1)"
  # The main screen came back with a changed list and number boxes only.
  inside "$(diffbox "$d/before.png" "$d/main.png")" 40 0 240 160 || fail "$what: the main screen is not as left, with new entries"
  cmp -s "$d/frames.png" "$d/main.png" && fail "$what: the main screen did not come back"
  if [ "$camera" != test ]; then
    is "$d/background.png" 20 60 $black || fail "$what: the grab's black half is not on show"
    is "$d/background.png" 300 60 $white || fail "$what: the grab's white half is not on show"
    is "$d/frames.png" 20 60 $black || fail "$what: the frame grab's black half is not on show"
    is "$d/frames.png" 300 60 $white || fail "$what: the frame grab's white half is not on show"
  fi
done
done

echo "capture: $failures failed"
[ "$failures" -eq 0 ]
