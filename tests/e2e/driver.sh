#!/usr/bin/env bash
# The program that goes through the driver file: without K_CARD.DRV on the
# drive it starts as ever and only the capture gadget answers, with its
# alert; with the shipped file in place the capture screen opens.
set -u
source "$(dirname "$0")/lib.bash"

prog=${progs[1]}
driver="$(dirname "$prog")/generated/k_card.drv"
[ -f "$driver" ] || { echo "FAIL: no driver file at $driver"; exit 1; }

# run NAME DRIVE SCRIPT-TEXT: a headless run in $tmp/NAME, status in $rc.
run() {
  local name=$1 drive=$2
  mkdir -p "$tmp/$name"
  printf '%s\n' "$3" >"$tmp/$name/script.txt"
  (cd "$tmp/$name" && "$prog" --headless --timeout 30 --drive "C=$drive" --script script.txt --log log \
    >out 2>err </dev/null)
  rc=$?
}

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

run loaded "$tmp/shipped" "wait 10
$capture
wait 6"
log="$tmp/loaded/log"
grep -qx 'open C:\\K_CARD.DRV read ok' "$log" || fail "the driver file was not read"
if grep -q '^alert' "$log"; then fail "an alert with the driver in place: $(grep '^alert' "$log")"; fi
grep -q '^driver call failed' "$log" && fail "a call into the shipped driver failed"

[ "$failures" -eq 0 ]
