#!/usr/bin/env bash
# The program that goes through the driver file: without K_CARD.DRV on the
# drive it starts as ever and only the capture gadget answers, with its
# alert; with the shipped file in place a grab shows what the program that
# drives the card itself shows from the same picture.
set -u
source "$(dirname "$0")/lib.bash"

prog=${progs[1]}
driver="$(dirname "$prog")/generated/k_card.drv"
[ -f "$driver" ] || { echo "FAIL: no driver file at $driver"; exit 1; }

# run NAME DRIVE SCRIPT-TEXT [PROGRAM]: a headless run in $tmp/NAME, status in $rc.
run() {
  local name=$1 drive=$2 program=${4:-$prog}
  mkdir -p "$tmp/$name"
  printf '%s\n' "$3" >"$tmp/$name/script.txt"
  (cd "$tmp/$name" && "$program" --headless --timeout 30 --drive "C=$drive" --camera "$tmp/ramp.png" \
    --script script.txt --log log >out 2>err </dev/null)
  rc=$?
}
pgmramp -lr 320 200 | pnmtopng >"$tmp/ramp.png"

capture="click 274 34"   # the clapperboard

mkdir -p "$tmp/bare" "$tmp/shipped"
cp "$title" "$tmp/bare/STPXT.PIC"
cp "$title" "$tmp/shipped/STPXT.PIC"
cp "$driver" "$tmp/shipped/K_CARD.DRV"

run missing "$tmp/bare" "wait 10
$capture
wait 6
shot alert.png"
log="$tmp/missing/log"
grep -qx 'open C:\\K_CARD.DRV read fail' "$log" || fail "no attempt to read the driver file"
grep -qx 'alert 3' "$log" || fail "the capture gadget did not answer with alert 3"
if grep -q '^alert [^3]' "$log"; then fail "another alert: $(grep '^alert' "$log")"; fi
[ -s "$tmp/missing/alert.png" ] || fail "no shot of the alert"

# Grab at eight greys on the capture panel, the pointer then out of the way.
grab="wait 10
$capture
wait 10
move 236 178
click 236 21
wait 6
move 160 60
wait 4
shot grab.png"
run loaded "$tmp/shipped" "$grab"
run direct "$tmp/bare" "$grab" "${progs[0]}"
cmp -s "$tmp/loaded/grab.png" "$tmp/direct/grab.png" || fail "the grab through the driver differs from the card's own"
# The ramp runs from black at the left to white at the right.
px() { pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1; }
[ "$(px "$tmp/loaded/grab.png" 10 60)" != "$(px "$tmp/loaded/grab.png" 310 60)" ] || fail "no picture was grabbed"
log="$tmp/loaded/log"
grep -qx 'open C:\\K_CARD.DRV read ok' "$log" || fail "the driver file was not read"
if grep -q '^alert' "$log"; then fail "an alert with the driver in place: $(grep '^alert' "$log")"; fi
grep -q '^driver call failed' "$log" && fail "a call into the shipped driver failed"

# Driver files that no card's driver could be: a far jump and a far call
# with a register operand (encodings the processor refuses), and a loop that
# rewrites its own next instruction. Each call fails and is logged; the grab
# gets "No video signal."; the program leaves the capture screen and ends
# as ever.
hostile() {  # NAME BYTES...: a 256-byte driver file beginning with the bytes
  local d="$tmp/hostile-$1"
  shift
  mkdir -p "$d"
  cp "$title" "$d/STPXT.PIC"
  { printf "$(printf '\\x%s' "$@")"; head -c $((256 - $#)) /dev/zero; } >"$d/K_CARD.DRV"
}
hostile far-jump ff e8
hostile far-call ff d8
hostile rewriting 2e c6 06 06 00 90 90 eb f7
refused="wait 10
$capture
wait 10
move 236 178
click 236 21
wait 6
shot refused.png
click 162 30
wait 6
move 294 178
click 294 21
wait 6
click 280 90
wait 4
click 191 124
wait 10"
refused_as_ever() {  # WHAT DIR: the run in DIR went as above
  local log="$2/log"
  [ "$rc" -eq 0 ] || fail "$1: status $rc, not 0: $(head -c 300 "$2/err")"
  [ "$(grep -c '^driver call failed$' "$log")" -eq 3 ] || fail "$1: not three failed calls (two to set up, one grab)"
  [ "$(grep '^alert' "$log")" = "alert 5" ] || fail "$1: not the no-signal alert alone: $(grep '^alert' "$log")"
  [ "$(tail -n 1 "$log")" = "exit 0" ] || fail "$1: the program did not end as ever"
}
for name in far-jump far-call rewriting; do
  run "run-$name" "$tmp/hostile-$name" "$refused"
  refused_as_ever "$name" "$tmp/run-$name"
done
# The same in a window, on the real clock, where the program must go on
# answering too.
if command -v xvfb-run >/dev/null; then
  for name in far-jump far-call rewriting; do
    d="$tmp/window-$name"
    mkdir -p "$d"
    printf '%s\n' "$refused" >"$d/script.txt"
    (cd "$d" && SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$prog" --drive "C=$tmp/hostile-$name" \
      --camera "$tmp/ramp.png" --script script.txt --log log >out 2>err </dev/null)
    rc=$?
    refused_as_ever "$name in a window" "$d"
  done
fi

[ "$failures" -eq 0 ]
