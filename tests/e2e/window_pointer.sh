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

# settle: until the program has done what it was given and waits for more:
# for a fifth of a second its main thread is asleep whenever looked at and
# uses next to no processor time (waiting, it takes about a tick of 10 ms in
# 200). A program kept from the processor by a loaded host is not asleep.
sample() { awk '{ print $3, $14 + $15 }' "/proc/$app/stat" 2>/dev/null || echo "X 0"; }
settle() {
  local state now last quiet=0
  read -r state last <<<"$(sample)"
  for _ in $(seq 200); do
    sleep 0.1
    read -r state now <<<"$(sample)"
    [ "$state" = X ] && return
    if [ "$state" != R ] && [ $((now - last)) -le 1 ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
    [ "$quiet" -ge 2 ] && return
  done
}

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
settle

# The picture's place in the window, as the program fits it: the largest
# whole multiple of 320 x 200 and its 6-pixel margin, centred.
eval "$(xdotool getwindowgeometry --shell "$win")"
k=$(( WIDTH / 332 < HEIGHT / 212 ? WIDTH / 332 : HEIGHT / 212 ))
ox=$(( (WIDTH - 320 * k) / 2 )) oy=$(( (HEIGHT - 200 * k) / 2 ))
# to X Y: the host pointer over screen pixel (X, Y), wherever it was.
to() { xdotool mousemove --window "$win" $((ox + k * $1 + k / 2)) $((oy + k * $2 + k / 2)); settle; }
# tap X Y: there, and a click that is over at once.
tap() { to "$1" "$2"; xdotool click 1; settle; }
# drag X1 Y1 X2 Y2: the left button held from one place to the other.
drag() { to "$1" "$2"; xdotool mousedown 1; settle; to $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); to "$3" "$4"; xdotool mouseup 1; settle; }

# The capture screen: grab, take as the background, to frames, take, leave.
tap 274 35
tap 236 178
tap 265 178
tap 119 178
tap 265 178
tap 294 178
# Play once, and the player's exit.
tap 174 174
tap 299 178
# The editor on the background: colour 6 and a freehand dot at (100, 60);
# a colour-3 block cut out and stamped with a tap at (60, 120); the exit.
tap 198 29
tap 268 188
tap 22 168
tap 100 60
tap 288 168
tap 29 195
drag 150 20 190 50
tap 82 168
drag 155 25 175 45
to 80 110
tap 60 120
tap 308 188
# Saved as WIN; the program ended through its exit door.
tap 200 85
xdotool key Delete; settle
xdotool type --delay 100 WIN; settle
tap 156 130
tap 280 90
tap 191 124
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
stop_all

[ "$(tail -n 1 "$tmp/log")" = "exit 0" ] || fail "the log does not end with exit 0: $(tail -n 3 "$tmp/log" | tr '\n' ' ')"
grep -q '^alert' "$tmp/log" && fail "an alert: $(grep '^alert' "$tmp/log" | head -1)"
saved="$drive/WIN.SXM"
[ -d "$saved" ] || { fail "no movie saved: $(ls "$drive" | tr '\n' ' ')"; exit 1; }
# rgb PICTURE X Y: the saved picture's colour at (x, y); entry PICTURE N: its colour map's entry N.
rgb_of() {
  "$convert_prog" "$1" "$tmp/rgb.png" >/dev/null &&
    pngtopnm "$tmp/rgb.png" | ppmtoppm | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//'
}
entry() {
  od -A n -v -t u1 "$1" | tr -s ' \n' '\n' | grep . |
    awk -v n="$2" '{ b[NR] = $1 } END { for (i = 1; i < NR; i++) if (b[i] == 67 && b[i+1] == 77 && b[i+2] == 65 && b[i+3] == 80) break
      j = i + 8 + 3 * n; printf "%d %d %d", b[j], b[j+1], b[j+2] }'
}
# near "R G B" "R G B": the same colour within the rounding of 6-bit guns.
near() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x); split(b, y); for (i = 1; i <= 3; i++) if (x[i] - y[i] > 4 || y[i] - x[i] > 4) exit 1 }'; }
frame=$(has "$saved" WIN1.PIC) || fail "the take made no frame"
bkg=$(has "$saved" WIN.BKG) || fail "no background"
if [ -n "$frame" ]; then
  [ "$(rgb_of "$frame" 20 60)" = "0 0 0" ] && [ "$(rgb_of "$frame" 300 60)" != "0 0 0" ] ||
    fail "the frame is not the grab: $(rgb_of "$frame" 20 60) / $(rgb_of "$frame" 300 60)"
fi
if [ -n "$bkg" ]; then
  [ "$(rgb_of "$bkg" 20 150)" = "0 0 0" ] && [ "$(rgb_of "$bkg" 300 150)" != "0 0 0" ] ||
    fail "the background is not the grab: $(rgb_of "$bkg" 20 150) / $(rgb_of "$bkg" 300 150)"
  near "$(rgb_of "$bkg" 100 60)" "$(entry "$bkg" 6)" || fail "the tap left no dot of colour 6: $(rgb_of "$bkg" 100 60), not $(entry "$bkg" 6)"
  [ "$(rgb_of "$bkg" 101 61)" = "0 0 0" ] || fail "the tap's dot is more than a dot"
  near "$(rgb_of "$bkg" 60 120)" "$(entry "$bkg" 3)" || fail "the tap stamped no clip: $(rgb_of "$bkg" 60 120), not $(entry "$bkg" 3)"
fi
[ "$failures" -eq 0 ] && echo "ok" || exit 1
