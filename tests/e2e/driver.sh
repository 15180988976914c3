#!/usr/bin/env bash
# The program that goes through the driver file: without K_CARD.DRV on the
# drive it starts as ever and only the capture gadget answers, with its
# alert; with the shipped file in place a grab shows what the program that
# drives the card itself shows from the same picture.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/driver_lib.bash"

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

[ "$failures" -eq 0 ]
