#!/usr/bin/env bash
# Live view through both programs, with a folder camera that gives another
# picture for each grab: the frame screen changes with no press, two takes
# at the append place put the first take's skin under the live picture, and
# the saved pictures are the camera's, every pixel, with nothing of a skin.
# Without --live the same script shows one grab until a press.
set -u
source "$(dirname "$0")/lib.bash"

# Four pictures, each white with a black band 80 pixels wide at x = 80 i.
mkdir -p "$tmp/camera"
for i in 0 1 2 3; do
  pbmmake -white 320 200 | pnmpaste <(pbmmake -black 80 200) $((80 * i)) 0 | pnmtopng >"$tmp/camera/P$i.png"
done

panel() { printf 'move %d %d\nclick %d %d\nwait 6\n' "$1" $((157 + $2)) "$1" "$2"; }
script=$(
  printf 'wait 10\nclick 274 34\nwait 10\n'
  panel 119 21           # to frames: the append place
  printf 'move 150 60\nwait 4\nshot a.png\nwait 40\nshot b.png\n'
  panel 265 21           # take: frame 1
  printf 'wait 40\n'
  panel 265 21           # take: frame 2, over the skin of frame 1
  printf 'move 150 60\nwait 40\nshot skins.png\n'
  panel 294 21           # leave
  printf 'move 50 50\nwait 4\n%s\ntype live\n%s\n%s\n' "$cabinet" "$save" "$bye"
)

# colours SHOT: how many colours the picture above the panel has.
colours() { pngtopnm "$1" | pnmcut 0 0 320 157 | ppmhist -noheader | wc -l; }
# same_picture PIC CAMERA: the saved picture is the camera picture, the
# same pixels in two colours of its own (netpbm takes only the ILBM form).
rgb() { pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep . | paste -d ' ' - - -; }
same_picture() {
  paste <({ head -c 8 "$1"; printf ILBM; tail -c +13 "$1"; } | ilbmtoppm 2>/dev/null | rgb) \
        <(pngtopnm "$2" | ppmtoppm | rgb) |
    awk -F '\t' '$1 == "" || $2 == "" { bad = 1 } { pair[$1 "/" $2] = 1; pic[$1] = 1; n++ }
      END { p = 0; c = 0; for (k in pair) p++; for (k in pic) c++; exit !(!bad && n == 64000 && p == 2 && c == 2) }'
}

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  drive=$(fresh "$name")
  cp "$(dirname "${progs[0]}")/generated/k_card.drv" "$drive/K_CARD.DRV"
  run "$name" "$prog" "$drive" "$script" --camera "$tmp/camera" --live
  d="$tmp/$name"
  [ "$rc" -eq 0 ] || fail "$name: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$name: the log does not end with exit 0"
  grep -q '^alert' "$d/log" && fail "$name: an alert: $(grep '^alert' "$d/log" | head -1)"
  cmp -s "$d/a.png" "$d/b.png" && fail "$name: the frame screen did not change without a press"
  [ "$(colours "$d/skins.png")" -gt 2 ] || fail "$name: no skin under the live picture"
  for f in 1 2; do
    pic="$drive/LIVE.SXM/LIVE$f.PIC"
    [ -s "$pic" ] || { fail "$name: $pic was not saved"; continue; }
    found=
    for cam in "$tmp/camera/"*.png; do same_picture "$pic" "$cam" && found=$cam; done
    [ -n "$found" ] || fail "$name: LIVE$f.PIC is not a camera picture as grabbed"
  done

  run "$name-still" "$prog" "$(fresh "$name-still")" "$script" --camera "$tmp/camera"
  cmp -s "$tmp/$name-still/a.png" "$tmp/$name-still/b.png" || fail "$name: without --live the picture changed unasked"
done

echo "live_capture: $failures failed"
[ "$failures" -eq 0 ]
