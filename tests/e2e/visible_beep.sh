#!/usr/bin/env bash
# A beep on a host without sound is seen: in a window under Xvfb, a refused
# edit of the sheet flashes the window's margin round the picture for the
# beep's length, while the picture in the window, and what the program
# shows, stay as they were.
set -u
source "$(dirname "$0")/lib.bash"

if ! command -v xvfb-run >/dev/null || ! command -v xwd >/dev/null; then
  echo "visible_beep: no xvfb-run or xwd, skipped"
  exit 0
fi
prog=${progs[0]}
drive=$(fresh beep)
# Frame 5 typed at the append place of an empty sheet: every Enter is
# refused with the beep, a quarter of a second each.
{
  printf 'wait 20\nframes 70\nclick 60 24\ntype 5\nframes 35\nshot before.png\n'
  for i in $(seq 16); do printf 'key Enter\nwait 2\n'; done
  printf 'shot after.png\nframes 140\n'
} >"$tmp/script.txt"
mkdir -p "$tmp/run" "$tmp/runtime"
chmod 700 "$tmp/runtime"
# While the program runs, the window as the X server shows it, again and
# again; the last look comes after the beeps.
cat >"$tmp/look.sh" <<'EOF'
"$1" --scale 2 --drive "C=$2" --script "$3" --log log >out 2>err </dev/null &
pid=$!
n=0
while kill -0 "$pid" 2>/dev/null && [ "$n" -lt 400 ]; do
  n=$((n + 1))
  xwd -silent -root >"look$n.xwd" 2>/dev/null || rm -f "look$n.xwd"
  sleep 0.05
done
wait "$pid"
echo $? >rc
EOF
(cd "$tmp/run" && env -u PULSE_SERVER -u SDL_AUDIODRIVER XDG_RUNTIME_DIR="$tmp/runtime" \
  timeout 120 xvfb-run -a -s "-screen 0 800x600x24" bash "$tmp/look.sh" "$prog" "$drive" "$tmp/script.txt")
d="$tmp/run"
[ "$(cat "$d/rc" 2>/dev/null)" = 3 ] || fail "status $(cat "$d/rc" 2>/dev/null), not 3: $(head -c 300 "$d/err")"
[ -s "$d/err" ] && fail "the run wrote to stderr: $(head -c 300 "$d/err")"
# On the real clock a beep lasts a quarter of a second or a little more.
[ "$(grep -c '^beep 220 2[5-9][0-9]$' "$d/log")" -eq 16 ] || fail "$(grep -c '^beep 220 ' "$d/log") beeps, not 16"
[ "$(grep -cx 'beep shown' "$d/log")" -eq 16 ] || fail "$(grep -cx 'beep shown' "$d/log") beeps shown, not 16"
cmp -s "$d/before.png" "$d/after.png" || fail "the program's screen changed: $(diffbox "$d/before.png" "$d/after.png")"

# At scale 2 the window is 664 x 424, in the middle of the 800 x 600
# screen: a margin of 12 pixels round the picture. Each look is told by a
# pixel of its margin: 240 grey while a beep is shown, the monitor's dark
# border colour otherwise.
flashed=0 plain=0 last=""
for f in $(ls -v "$d"/look*.xwd); do
  [ -s "$f" ] || continue
  xwdtopnm "$f" 2>/dev/null | pnmdepth 255 | pnmcut 68 88 664 424 >"${f%.xwd}.ppm" || continue
  margin=$(pnmcut 3 3 1 1 "${f%.xwd}.ppm" | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//')
  pnmcut 12 12 640 400 "${f%.xwd}.ppm" >"${f%.xwd}.picture"
  # The whole margin has the one colour: a ring 12 pixels wide.
  ring=$(pnmcut 0 0 664 12 "${f%.xwd}.ppm" | ppmhist -noheader | wc -l)
  case "$margin" in
    "240 240 240") flashed=$((flashed + 1)); [ "$ring" -eq 1 ] || fail "$(basename "$f"): the margin is not flashed whole" ;;
    # Before the window opens, and with the title up, the margin is black.
    "0 0 0") ;;
    *) plain=$((plain + 1)); last=${f%.xwd}.picture ;;
  esac
done
[ "$flashed" -gt 0 ] || fail "no look at the window showed a beep ($plain without)"
[ -n "$last" ] || fail "no look at the window without a beep"
# The last plain look is the screen after the beeps; the picture of some
# look during a beep is the same, pixel for pixel.
same=0
for f in "$d"/look*.picture; do
  margin=$(pnmcut 3 3 1 1 "${f%.picture}.ppm" | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//')
  [ "$margin" = "240 240 240" ] && cmp -s "$f" "$last" && same=1
done
[ "$same" -eq 1 ] || fail "no flashed look shows the picture as it is without the beep"

echo "visible_beep: $failures failed"
[ "$failures" -eq 0 ]
