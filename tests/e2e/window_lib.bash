# What the scripts that drive the program in a real window share; sourced
# after lib.bash and paint_lib.bash. The window is driven as a desktop user
# drives it, with absolute pointer moves only (a tablet, a touch screen, a
# remote desktop report places, not movements) and quick clicks that come
# and go between two of the program's polls.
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

# open_window DRIVE OPTION...: stopmo in a window at scale 2 with C: on
# DRIVE, its log in $tmp/log, past its title; sets app, win and the
# picture's place in the window.
open_window() {
  local drive=$1
  shift
  (cd "$tmp" && exec "${progs[0]}" --scale 2 --drive "C=$drive" --log "$tmp/log" "$@" \
    >"$tmp/out" 2>"$tmp/err" </dev/null) &
  app=$!
  win=$(timeout 10 xdotool search --sync --name '^stopmo$' | head -n 1)
  [ -n "$win" ] || { fail "no window"; stop_all; exit 1; }
  for _ in $(seq 100); do grep -q '^mode 0d' "$tmp/log" 2>/dev/null && break; sleep 0.1; done
  settle
  # As the program fits it: the largest whole multiple of 320 x 200 and
  # its 6-pixel margin, centred.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  k=$(( WIDTH / 332 < HEIGHT / 212 ? WIDTH / 332 : HEIGHT / 212 ))
  ox=$(( (WIDTH - 320 * k) / 2 )) oy=$(( (HEIGHT - 200 * k) / 2 ))
}
# to X Y: the host pointer over screen pixel (X, Y), wherever it was.
to() { xdotool mousemove --window "$win" $((ox + k * $1 + k / 2)) $((oy + k * $2 + k / 2)); settle; }
# tap X Y: there, and a click that is over at once.
tap() { to "$1" "$2"; xdotool click 1; settle; }
# drag X1 Y1 X2 Y2: the left button held from one place to the other.
drag() { to "$1" "$2"; xdotool mousedown 1; settle; to $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); to "$3" "$4"; xdotool mouseup 1; settle; }
# keys KEY... and typed TEXT, as the keyboard gives them.
keys() { xdotool key "$@"; settle; }
typed() { xdotool type --delay 100 "$1"; settle; }
# quit: the exit door answered yes; the program must end, its log with exit 0.
quit() {
  tap 280 90
  tap 191 124
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  stop_all
  [ "$(tail -n 1 "$tmp/log")" = "exit 0" ] || fail "the log does not end with exit 0: $(tail -n 3 "$tmp/log" | tr '\n' ' ')"
  grep -q '^alert' "$tmp/log" && fail "an alert: $(grep '^alert' "$tmp/log" | head -1)"
}

# rgb_of PICTURE X Y: a saved picture's colour at (x, y), "r g b".
rgb_of() {
  "$convert_prog" "$1" "$tmp/rgb.png" >/dev/null &&
    pngtopnm "$tmp/rgb.png" | ppmtoppm | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//'
}
# entry PICTURE N: its colour map's entry N, "r g b".
entry() {
  od -A n -v -t u1 "$1" | tr -s ' \n' '\n' | grep . |
    awk -v n="$2" '{ b[NR] = $1 } END { for (i = 1; i < NR; i++) if (b[i] == 67 && b[i+1] == 77 && b[i+2] == 65 && b[i+3] == 80) break
      j = i + 8 + 3 * n; printf "%d %d %d", b[j], b[j+1], b[j+2] }'
}
# near "R G B" "R G B": the same colour within the rounding of 6-bit guns.
near() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x); split(b, y); for (i = 1; i <= 3; i++) if (x[i] - y[i] > 4 || y[i] - x[i] > 4) exit 1 }'; }

# The camera: black on the left, white on the right.
pnmcat -lr <(ppmmake rgb:00/00/00 160 200) <(ppmmake rgb:ff/ff/ff 160 200) | pnmtopng >"$tmp/camera.png"
