#!/usr/bin/env bash
# The paint editor's text tool, from the main screen's brush: characters of
# the 8 x 8 font typed at a clicked place in the pen colour, Enter to the
# next line, backspace giving back exactly what lay under the character,
# wrapping at the right edge; a cleared picture, a new frame or a new pen
# while typing leaves nothing stale behind.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"
prog=${progs[0]}  # the editor is the same in both programs
font="$(dirname "$0")/../../assets/font/cp437_8x8.txt"

# cell SHOT X Y "R G B": the 8 x 8 cell at (X, Y) as the font map draws
# it, '#' where the pixel has that colour.
cell() {
  pngtopnm "$1" | pnmcut "$2" "$3" 8 8 | pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep . |
    awk -v c="$4" 'BEGIN { split(c, k) } { v[(NR - 1) % 3 + 1] = $1 }
      NR % 3 == 0 { s = s ((v[1] == k[1] && v[2] == k[2] && v[3] == k[3]) ? "#" : "."); if (length(s) == 8) { print s; s = "" } }'
}
# glyph CHAR: the font map's rows of the character.
glyph() {
  awk -v h="$(printf '0x%02X' "'$1")" 'found && n < 8 { print; n++ } $1 == h { found = 1 }' "$font"
}
# typed SHOT X Y CHAR COLOUR: the character stands in the cell at (X, Y) in the colour.
typed() {
  [ "$(cell "$1" "$2" "$3" "$(place "$1" "$5")")" = "$(glyph "$4")" ] ||
    fail "$label: no '$4' in colour $5 at ($2, $3): $(cell "$1" "$2" "$3" "$(place "$1" "$5")" | tr '\n' ' ')"
}

text_tool=$(pc 62 188); rect_filled=$(pc 29 195); clear=$(pc 166 188); brush4=$(pc 6 191)

drive=$(fresh text)
# A block of colour 5 lies where the second line goes, so that backspace
# has something to give back.
run text "$prog" "$drive" "$enter
$(colour 5)
$rect_filled
move 36 0
wait 2
drag 36 64 52 72 4
$(colour 1)
$text_tool
move 40 60
wait 2
click 40 60
wait 2
type Ab
$(shot_parked ab.png)
key Enter
wait 2
$(shot_parked enter.png)
type c
wait 2
$(shot_parked c.png)
key Backspace
wait 2
$(shot_parked backspace.png)
move 300 120
wait 2
click 300 120
wait 2
type abc
$park
shot wrap.png"
ran text 3
typed "$d/ab.png" 40 52 A 1
typed "$d/ab.png" 48 52 b 1
typed "$d/c.png" 40 61 c 1
cmp -s "$d/enter.png" "$d/backspace.png" || fail "$label: backspace changed $(diffbox "$d/enter.png" "$d/backspace.png")"
inside "$(diffbox "$d/ab.png" "$d/c.png")" 40 52 56 69 || fail "$label: Enter and c drew at $(diffbox "$d/ab.png" "$d/c.png")"
# Past the right edge the typing goes on at the line start, a line lower.
typed "$d/wrap.png" 300 112 a 1
typed "$d/wrap.png" 308 112 b 1
typed "$d/wrap.png" 300 121 c 1

# Typing with the 4 x 4 brush chosen: a new pen between the characters
# gives two colours and the cursor stays one pixel wide; clearing the
# picture starts the placing again, so backspace brings nothing back.
run stale "$prog" "$drive" "$enter
$brush4
$text_tool
move 100 30
wait 2
$(shot_parked before.png)
move 100 30
wait 2
click 100 30
wait 2
type A
$(colour 2)
move 100 0
wait 2
type B
wait 2
$park
shot ab.png
$(colour 3)
$back
$rect_filled
move 150 40
wait 2
drag 150 40 200 80 4
$text_tool
move 160 60
wait 2
click 160 60
wait 2
type X
$(colour 6)
$clear
$(shot_parked cleared.png)
key Backspace
wait 2
$park
shot after.png"
ran stale 3
typed "$d/ab.png" 100 22 A 1
typed "$d/ab.png" 108 22 B 2
inside "$(diffbox "$(above_panel "$d/before.png")" "$(above_panel "$d/ab.png")")" 100 22 116 30 || fail "$label: the cursor left $(diffbox "$d/before-picture.png" "$d/ab-picture.png")"
cmp -s "$d/cleared.png" "$d/after.png" || fail "$label: backspace after clear changed $(diffbox "$d/cleared.png" "$d/after.png")"

# On frames: a new frame (F3) while typing starts the placing again too.
run frames "$prog" "$drive" "$enter
$(pc 186 168)
$(colour 5)
$rect_filled
move 50 0
wait 2
drag 50 40 100 70 4
$(colour 1)
$text_tool
move 64 56
wait 2
click 64 56
wait 2
type X
key F3
wait 4
$(shot_parked new.png)
key Backspace
wait 2
$park
shot after.png"
ran frames 3
cmp -s "$d/new.png" "$d/after.png" || fail "$label: backspace on the new frame changed $(diffbox "$d/new.png" "$d/after.png")"
expect "$d/new.png" 0 "60 50" "90 60"

echo "paint_text: $failures failed"
[ "$failures" -eq 0 ]
