#!/usr/bin/env bash
# Blank exposures through both programs: a blank opened in the list of a
# loaded movie is saved as 0 and loads back with every frame after it, and
# a sheet with blanks at its start, middle and end loads whole. Each loaded
# sheet is saved again under another name to show what the program holds.
set -u
source "$(dirname "$0")/lib.bash"

convert_prog="$(dirname "${progs[0]}")/stopmo-convert"

pics="$tmp/pics"
mkdir -p "$pics"
ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$pics/bkg.png"
for i in 1 2 3; do
  ppmmake rgb:00/00/00 320 200 | pnmpaste <(ppmmake rgb:e0/20/20 40 60) $((20 + 70 * i)) 110 |
    pnmtopng >"$pics/f$i.png"
done

# sheet N1 N2 ...: a sheet file of these entries at full speed.
sheet() {
  printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0'
  printf "\\x$(printf %02x $#)"
  printf '\0\0\x7f\xff'
  head -c 80 /dev/zero
  for n in "$@"; do printf "%s\\0%$((6 - ${#n}))s" "$n" | tr ' ' '\0'; done
}
# DOS names are not case-sensitive: has FOLDER NAME finds NAME in FOLDER
# in any case and prints its path.
has() { find "$1" -maxdepth 1 -iname "$2" 2>/dev/null | grep .; }
# entries FOLDER NAME: the entries of the sheet file NAME in FOLDER, blank-separated.
entries() {
  local file
  file=$(has "$1" "$2") || return
  tail -c +117 "$file" | od -A n -v -t u1 | tr -s ' \n' '\n' | grep . |
    awk '{ rec = int((NR - 1) / 7); if ((NR - 1) % 7 == 0) v[rec] = ""; if ($1 >= 48 && $1 <= 57 && !done[rec]) v[rec] = v[rec] sprintf("%c", $1); else done[rec] = 1 }
         END { for (i = 0; i in v; i++) printf "%s%s", (i ? " " : ""), v[i] }'
}

# movie DRIVE NAME N1 N2 ...: the movie NAME with frames 1 to 3 and this sheet.
movie() {
  local folder="$1/$2.SXM"
  shift 2
  mkdir -p "$folder"
  for i in 1 2 3; do "$convert_prog" "$pics/f$i.png" "$folder/$(basename "$folder" .SXM)$i.pic" || fail "frame $i not made"; done
  "$convert_prog" "$pics/bkg.png" "$folder/$(basename "$folder" .SXM).bkg" || fail "background not made"
  sheet "$@" >"$folder/$(basename "$folder" .SXM).xsh"
}

yes=$(at 189 119 10)  # the question over a movie
# The loaded movie plays at once; its panel's exit, counted from the strip's
# top once the pointer is in it.
leave_player="frames 20
move 20 180
wait 4
$(at 299 21 10)"
# The brush opens the paint editor on the background; its exit gadget, from
# above the panel.
leave_editor="move 308 0
wait 2
$(at 308 188 10)
move 50 50
wait 4"
# Saved again as COPY: the requester's name field emptied first.
save_copy="$cabinet
key Delete
type COPY
$save"

for prog in "${progs[@]}"; do
  name=$(basename "$prog")

  # Loaded 1 2 3; Enter on the unchanged second entry opens a blank before
  # it, the brush ends the edit with the blank kept (the editor opens on the
  # background and is left at once); saved over the movie,
  # loaded again.
  drive=$(fresh "$name-edit")
  d="$tmp/$name-edit"
  movie "$drive" PLAY 1 2 3
  run "$name-edit" "$prog" "$drive" "wait 10
$cabinet
type PLAY
$load
$leave_player
$(at 60 34 4)
key Enter
wait 4
$(at 198 29 10)
$leave_editor
$cabinet
$save
$yes
$cabinet
$load
$yes
$leave_player
$save_copy
$bye"
  [ "$rc" -eq 0 ] || fail "$name edit: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$name edit: the log does not end with exit 0"
  [ "$(entries "$drive/PLAY.SXM" PLAY.XSH)" = "1 0 2 3" ] ||
    fail "$name edit: the saved sheet reads $(entries "$drive/PLAY.SXM" PLAY.XSH), not 1 0 2 3"
  [ "$(entries "$drive/COPY.SXM" COPY.XSH)" = "1 0 2 3" ] ||
    fail "$name edit: the sheet loaded back reads $(entries "$drive/COPY.SXM" COPY.XSH), not 1 0 2 3"
  for i in 1 2 3; do
    has "$drive/COPY.SXM" "COPY$i.PIC" >/dev/null || fail "$name edit: frame $i did not load back"
  done
  has "$drive/PLAY.SXM" PLAY0.PIC >/dev/null || has "$drive/COPY.SXM" COPY0.PIC >/dev/null && fail "$name edit: a picture was written for the blank"
  grep -q 'PLAY0\.PIC' "$d/log" && fail "$name edit: a picture was looked for for the blank"
  grep -q '^alert' "$d/log" && fail "$name edit: an alert: $(grep '^alert' "$d/log" | head -1)"

  # Made by hand: blanks at the start, in the middle and at the end.
  drive=$(fresh "$name-hand")
  d="$tmp/$name-hand"
  movie "$drive" PLAY 0 1 0 2 3 0
  run "$name-hand" "$prog" "$drive" "wait 10
$cabinet
type PLAY
$load
$leave_player
$save_copy
$bye"
  [ "$rc" -eq 0 ] || fail "$name hand: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(entries "$drive/COPY.SXM" COPY.XSH)" = "0 1 0 2 3 0" ] ||
    fail "$name hand: the sheet loaded reads $(entries "$drive/COPY.SXM" COPY.XSH), not 0 1 0 2 3 0"
  for i in 1 2 3; do
    grep -q "open C:\\\\PLAY.SXM\\\\PLAY$i.PIC read ok" "$d/log" || fail "$name hand: frame $i was not read"
    has "$drive/COPY.SXM" "COPY$i.PIC" >/dev/null || fail "$name hand: frame $i was not loaded"
  done
  grep -q 'PLAY0\.PIC' "$d/log" && fail "$name hand: a picture was looked for for a blank"
  grep -q '^alert' "$d/log" && fail "$name hand: an alert: $(grep '^alert' "$d/log" | head -1)"
done

echo "blank_entries: $failures failed"
[ "$failures" -eq 0 ]
