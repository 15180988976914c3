#!/usr/bin/env bash
# The program in a real window under Xvfb, driven as a desktop user drives
# it, with absolute pointer moves only (a tablet, a touch screen, a remote
# desktop report places, not movements) and quick clicks that come and go
# between two of the program's polls. Grab and take on the capture panel,
# the player's exit, the editor's colour places, a tap with freehand, a tap
# that stamps a carried clip and the editor's exit all work; the saved movie
# shows each of them.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "FAIL: Xvfb and xdotool are needed"; exit 1; }

# A display of our own.
exec 5>"$tmp/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
stop_all() { kill "${app:-}" "$xvfb" 2>/dev/null; wait 2>/dev/null; }

# The camera: black on the left, white on the right.
pnmcat -lr <(ppmmake rgb:00/00/00 160 200) <(ppmmake rgb:ff/ff/ff 160 200) | pnmtopng >"$tmp/camera.png"

drive=$(fresh window)
cp "$(dirname "${progs[0]}")/generated/k_card.drv" "$drive/K_CARD.DRV"
(cd "$tmp" && exec "${progs[0]}" --scale 2 --camera "$tmp/camera.png" --drive "C=$drive" --log "$tmp/log" \
  >"$tmp/out" 2>"$tmp/err" </dev/null) &
app=$!
win=$(timeout 10 xdotool search --sync --name '^stopmo$' | head -n 1)
[ -n "$win" ] || { fail "no window"; stop_all; exit 1; }
for _ in $(seq 100); do grep -q '^mode 0d' "$tmp/log" 2>/dev/null && break; sleep 0.1; done
sleep 0.5

# The picture's place in the window, as the program fits it: the largest
# whole multiple of 320 x 200 and its 6-pixel margin, centred.
eval "$(xdotool getwindowgeometry --shell "$win")"
k=$(( WIDTH / 332 < HEIGHT / 212 ? WIDTH / 332 : HEIGHT / 212 ))
ox=$(( (WIDTH - 320 * k) / 2 )) oy=$(( (HEIGHT - 200 * k) / 2 ))
# to X Y: the host pointer over screen pixel (X, Y), wherever it was.
to() { xdotool mousemove --window "$win" $((ox + k * $1 + k / 2)) $((oy + k * $2 + k / 2)); sleep 0.15; }
# tap X Y: there, and a click that is over at once.
tap() { to "$1" "$2"; xdotool click 1; sleep 0.3; }
# drag X1 Y1 X2 Y2: the left button held from one place to the other.
drag() { to "$1" "$2"; xdotool mousedown 1; sleep 0.15; to $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); to "$3" "$4"; xdotool mouseup 1; sleep 0.3; }

# The capture screen: grab, take as the background, to frames, take.
tap 274 35; sleep 1
tap 236 178; sleep 0.5
tap 265 178; sleep 0.5
tap 119 178; sleep 0.5
tap 265 178; sleep 0.5
tap 294 178; sleep 0.5
# The player, and its exit.
tap 180 140; sleep 1
tap 299 178; sleep 0.5
# The editor on the background: colour 6, a freehand dot; a colour-3 block
# cut out and stamped with a tap; the exit.
tap 198 29; sleep 1
tap 228 208; sleep 0.3
