#!/usr/bin/env bash
# Loading movies through the filing cabinet: a picture that is missing or
# damaged is named on the terminal and in the log (its DOS and host paths,
# what was wrong, what the load made of it) beside the program's own alert;
# a background painted on an empty movie and saved loads back, in a fresh
# run and over a movie with a background of its own, and nothing of the
# other movie's background stays.
set -u
source "$(dirname "$0")/lib.bash"

convert_prog="$(dirname "${progs[0]}")/stopmo-convert"
prog=${progs[0]}

pics="$tmp/pics"
mkdir -p "$pics"
ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$pics/bkg.png"
ppmmake rgb:00/00/00 320 200 | pnmpaste <(ppmmake rgb:e0/20/20 40 60) 100 110 | pnmtopng >"$pics/frame.png"
ppmmake rgb:00/00/00 200 200 | pnmtopng >"$pics/narrow.png"

# movie DRIVE NAME: the movie NAME of frames 1 to 4, exposed once each, on
# a background of its own.
movie() {
  local folder="$1/$2.SXM"
  mkdir -p "$folder"
  for i in 1 2 3 4; do "$convert_prog" "$pics/frame.png" "$folder/$2$i.PIC" || fail "frame $i not made"; done
  "$convert_prog" "$pics/bkg.png" "$folder/$2.BKG" || fail "background not made"
  { printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0\x04\0\0\x7f\xff'; head -c 80 /dev/zero
    for i in 1 2 3 4; do printf '%s\0\0\0\0\0\0' "$i"; done; } >"$folder/$2.XSH"
}

yes=$(at 189 119 10)  # the question before loading over a movie
# The loaded movie plays at once; its panel's exit, counted from the strip's
# top once the pointer is in it.
leave_player="frames 20
move 20 180
wait 4
$(at 299 21 10)
move 50 0
wait 2"
# The brush, pressed where the painting below stays white.
brush=$(at 215 40 10)
# The editor's exit gadget, from above its panel.
leave_editor="move 308 0
wait 2
$(at 308 188 10)
move 50 50
wait 4"
# The pointer rests over the editor's panel while a shot is taken.
park="move 120 0
wait 2
move 120 190
wait 4"
# The requester keeps the last name typed: five Backspaces clear one.
forget="key Backspace
key Backspace
key Backspace
key Backspace
key Backspace"
# picture SHOT: the rows of an editor shot above its panel.
picture() { pngtopnm "$1" | pnmcut 0 0 320 156; }

# --- a picture that stops or spoils the load is named ------------------------
# case@damage in FILM.SXM@alert@what the terminal is told after "stopmo: "
n=0
while IFS='@' read -r label damage alert want; do
  n=$((n + 1))
  drive=$(fresh "named-$n")
  movie "$drive" FILM
  (cd "$drive/FILM.SXM" && eval "$damage")
  run "named-$n" "$prog" "$drive" "wait 10
$cabinet
type film
$load
$ok"
  d="$tmp/named-$n"
  want=${want//HOST/$(realpath "$drive")}
  [ "$rc" -eq 3 ] || fail "$label: status $rc, not 3: $(head -c 300 "$d/err")"
  [ "$(grep '^alert' "$d/log")" = "alert $alert" ] || fail "$label: not alert $alert: $(grep '^alert' "$d/log")"
  [ "$(cat "$d/err")" = "stopmo: $want" ] || fail "$label: the terminal was told '$(cat "$d/err")', not 'stopmo: $want'"
  grep -qxF "notice $want" "$d/log" || fail "$label: no notice in the log: $(grep '^notice' "$d/log")"
  # The notice comes as the alert opens, before the user has answered it.
  [ "$(grep -A1 "^alert $alert" "$d/log" | tail -n 1)" = "notice $want" ] || fail "$label: the notice does not follow the alert"
done <<'CASES'
missing frame@rm FILM3.PIC@9@FILM3.PIC is missing: C:\FILM.SXM\FILM3.PIC, on the host HOST/FILM.SXM/FILM3.PIC ("Picture not found."); the load stops there: the sheet keeps the 2 entries before it
missing background@rm FILM.BKG@9@FILM.BKG is missing: C:\FILM.SXM\FILM.BKG, on the host HOST/FILM.SXM/FILM.BKG ("Picture not found."); the background is left blank
damaged frame@head -c 300 FILM2.PIC >x && mv x FILM2.PIC@10@FILM2.PIC is damaged: C:\FILM.SXM\FILM2.PIC, on the host HOST/FILM.SXM/FILM2.PIC ("Bad IFF file."); the load stops there: the sheet keeps the 1 entry before it
first frame of the wrong size@pngtopnm "$pics/narrow.png" | ppmtoilbm -fixplanes 3 >FILM1.PIC 2>/dev/null@11@FILM1.PIC has the wrong size: C:\FILM.SXM\FILM1.PIC, on the host HOST/FILM.SXM/FILM1.PIC ("Picture has wrong size."); the load stops there: the sheet keeps no entries
CASES

# --- a background alone is a movie ------------------------------------------
# Painted on an empty movie with a filled rectangle and saved as EMPTY.
drive=$(fresh bare)
run paint "$prog" "$drive" "wait 10
$brush
move 29 0
wait 2
$(at 29 195 2)
move 29 0
wait 2
drag 60 20 200 120 4
$park
shot painted.png
$leave_editor
$cabinet
type empty
$save
$bye"
d="$tmp/paint"
[ "$rc" -eq 0 ] || fail "paint: status $rc, not 0: $(head -c 300 "$d/err")"
[ -s "$drive/EMPTY.SXM/EMPTY.XSH" ] && [ -s "$drive/EMPTY.SXM/EMPTY.BKG" ] ||
  fail "paint: EMPTY was not saved: $(ls "$drive" "$drive/EMPTY.SXM" 2>&1 | tr '\n' ' ')"
[ "$(picture "$d/painted.png" | ppmhist -noheader | wc -l)" -ge 2 ] || fail "paint: nothing was painted"
sums() { (cd "$drive/EMPTY.SXM" && md5sum ./*); }
stored=$(sums)

# In a fresh run: loaded without an alert, the editor opens on the painting.
run fresh "$prog" "$drive" "wait 10
$cabinet
type empty
$load
$brush
$park
shot loaded.png
$leave_editor
$bye"
d="$tmp/fresh"
[ "$rc" -eq 0 ] || fail "fresh: status $rc, not 0: $(head -c 300 "$d/err")"
grep -q '^alert' "$d/log" && fail "fresh: an alert: $(grep '^alert' "$d/log")"
cmp -s <(picture "$tmp/paint/painted.png") <(picture "$d/loaded.png") ||
  fail "fresh: the editor does not show the painted background: $(diffbox "$tmp/paint/painted.png" "$d/loaded.png")"

# Over a movie with a background of its own: the painting again, and a save
# under another name keeps the painting, not the other movie's background.
movie "$drive" OTHER
run over "$prog" "$drive" "wait 10
$cabinet
type other
$load
$leave_player
$cabinet
$forget
type empty
$load
$yes
$brush
$park
shot over.png
$leave_editor
$cabinet
$forget
type copy
$save
$bye"
d="$tmp/over"
[ "$rc" -eq 0 ] || fail "over: status $rc, not 0: $(head -c 300 "$d/err")"
grep -q '^alert' "$d/log" && fail "over: an alert: $(grep '^alert' "$d/log")"
cmp -s <(picture "$tmp/paint/painted.png") <(picture "$d/over.png") ||
  fail "over: the editor does not show the painted background: $(diffbox "$tmp/paint/painted.png" "$d/over.png")"
"$convert_prog" "$drive/EMPTY.SXM/EMPTY.BKG" "$tmp/empty.png" && "$convert_prog" "$drive/COPY.SXM/COPY.BKG" "$tmp/copy.png" &&
  cmp -s <(pngtopnm "$tmp/empty.png") <(pngtopnm "$tmp/copy.png") || fail "over: COPY.BKG is not the painted background"
[ "$(sums)" = "$stored" ] || fail "the stored files of EMPTY changed"

echo "movie_load: $failures failed"
[ "$failures" -eq 0 ]
