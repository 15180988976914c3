#!/usr/bin/env bash
# Saving a movie through the filing cabinet into a new folder: with room on
# the drive the folder holds the sheet and the background; on a drive that
# fills up while the pictures are written the save shows "Error while
# saving file." and the new folder is gone again, nothing of it left.
set -u
source "$(dirname "$0")/lib.bash"

prog=${progs[0]}
pgmramp -lr 320 200 | pnmtopng >"$tmp/ramp.png"
# Grab, take it as the background, leave; then save as FILM, answer the
# alert if one comes, and quit.
printf '%s\n' "wait 10
click 274 34
wait 10
move 236 178
click 236 21
wait 6
click 265 21
wait 6
click 294 21
wait 6
move 50 50
wait 4
click 200 85
wait 10
type film
click 156 132
wait 10
click 162 187
wait 6
move 50 50
wait 4
click 280 90
wait 4
click 191 124
wait 10" >"$tmp/script.txt"

# save NAME [KB]: a run in $tmp/NAME whose files may grow to KB kilobytes
# (a drive with that much room). The log goes through a pipe, which the
# limit does not touch; a refused write fails instead of ending the program.
save() {
  local d="$tmp/$1"
  mkdir -p "$d/c"
  cp "$title" "$d/c/STPXT.PIC"
  (cd "$d" && trap '' XFSZ && ulimit -f "${2:-unlimited}" &&
    exec "$prog" --headless --timeout 20 --drive "C=$d/c" --camera "$tmp/ramp.png" --script "$tmp/script.txt" \
      --log /dev/stdout </dev/null 2>err) | cat >"$d/log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] || fail "$1: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$1: the log does not end with exit 0"
}

save room
[ -s "$tmp/room/c/FILM.SXM/FILM.XSH" ] && [ -s "$tmp/room/c/FILM.SXM/FILM.BKG" ] || fail "room: the movie was not saved"
[ "$(ls "$tmp/room/c/FILM.SXM")" = "$(printf 'FILM.BKG\nFILM.XSH')" ] || fail "room: other files in the folder: $(ls "$tmp/room/c/FILM.SXM")"
grep -q '^alert' "$tmp/room/log" && fail "room: an alert: $(grep '^alert' "$tmp/room/log")"

save full 4
grep -q 'FILM.SXM.*write ok' "$tmp/full/log" || fail "full: nothing was written"
[ "$(grep '^alert' "$tmp/full/log")" = "alert 7" ] || fail "full: not the saving alert: $(grep '^alert' "$tmp/full/log")"
[ -e "$tmp/full/c/FILM.SXM" ] && fail "full: the new folder was left: $(ls "$tmp/full/c/FILM.SXM")"
[ "$(ls "$tmp/full/c")" = "STPXT.PIC" ] || fail "full: the drive holds more than before: $(ls "$tmp/full/c")"

echo "save: $failures failed"
[ "$failures" -eq 0 ]
