# What the driver's whole-program scripts share; sourced after lib.bash.
# The program that goes through the driver file, a ramp for its camera, the
# drives with and without the shipped driver, and driver files that no
# card's driver could be.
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
