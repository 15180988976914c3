#!/usr/bin/env bash
# Clips in the paint editor, from the main screen: a rectangle cut on an
# empty movie, floated without changing the picture, stamped twice while
# dragging with secondPen transparent, flipped both ways, carried out of
# the editor and back; the clip library's ".CLP" picture listed, loaded,
# cut from and left; a ".BKG" picture loaded as the background with its
# colours and undone, a damaged one changing nothing; and a frame that
# plays back unchanged after clips were stamped into the background.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"
prog=${progs[0]}  # the editor is the same in both programs

near() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x); split(b, y)
    for (i = 1; i <= 3; i++) if (x[i] - y[i] > 8 || y[i] - x[i] > 8) exit 1 }'
}

rect_filled=$(pc 29 195); cut=$(pc 82 168); freehand=$(pc 22 168); line=$(pc 42 168); undo=$(pc 166 168)
# Two blocks, colour 1 at (30, 30)-(60, 50) and colour 3 over it at
# (40, 35)-(70, 60); the clip cut from (30, 30) to (65, 55) is 36 x 26,
# held at its (18, 13).
blocks="$(colour 1)
$rect_filled
move 30 0
wait 2
drag 30 30 60 50 4
$(colour 3)
drag 40 35 70 60 4
$(colour 1)
$freehand"
cutout="$cut
move 30 30
wait 2
drag 30 30 65 55 5"

drive=$(fresh clips)
run clips "$prog" "$drive" "wait 10
$enter
$blocks
$(shot_parked drawn.png)
$cutout
move 150 90
wait 4
shot floating.png
$(shot_parked floated.png)
move 150 90
wait 4
drag 150 90 200 100 2
move 20 46
wait 4
click 20 46
wait 2
$park
shot stamped.png
$leave_editor
$reenter
shot again.png
$line
$leave_editor
$reenter
$park
shot lined.png
$freehand
$leave_editor"
ran clips 3
grep -q '^alert' "$d/log" && fail "$label: an alert: $(grep '^alert' "$d/log" | head -1)"
inside "$(diffbox "$(above_panel "$d/drawn.png")" "$(above_panel "$d/floating.png")")" 132 77 167 102 ||
  fail "$label: the floating clip is not at the pointer: $(diffbox "$d/drawn-picture.png" "$d/floating-picture.png")"
same_picture "$d/drawn.png" "$d/floated.png" || fail "$label: the floating clip changed the picture"
# Stamps at (175, 95) and (200, 100): each clip's top-left pixel in colour 1,
# the second over the first one's colour 3; a stamp at (20, 46) whose
# transparent corner lies over the first block.
expect "$d/stamped.png" 1 "159 84" "184 89" "4 35" "35 35"
expect "$d/stamped.png" 3 "167 87" "192 92"
expect "$d/stamped.png" 0 "130 84"
# Carried out and back in with the freehand tool: at the entry position
# (198, 30); with the line tool it does not float and is not stored.
expect "$d/again.png" 1 "182 19"
expect "$d/again.png" 3 "210 37"
same_picture "$d/stamped.png" "$d/lined.png" || fail "$label: the clip was stored with the line tool"

# Line-test mode (the pencil): an L of colour 1 cut and flipped.
drive=$(fresh flips)
run flips "$prog" "$drive" "wait 10
click 126 36
wait 10
$(pc 22 168)
move 100 0
wait 2
drag 100 40 100 60 4
drag 100 60 110 60 4
$cut
move 100 40
wait 2
drag 100 40 110 60 4
move 200 100
wait 4
$park
move 200 0
wait 2
move 200 100
wait 4
key F5
wait 4
move 200 0
wait 2
move 200 100
wait 4
shot left_right.png
key F6
wait 4
move 200 0
wait 2
move 200 100
wait 4
shot top_bottom.png"
ran flips 3
# The clip is 11 x 21 held at (5, 10): at (200, 100) it covers (195, 90)-(205, 110).
# The L's stem at the left, its foot at the bottom; mirrored, the stem is
# right. (The pointer's cross-hair covers (194, 94)-(206, 106).)
ink=$(place "$d/left_right.png" 1)
for shot in left_right top_bottom; do
  [ "$(rgb "$d/$shot.png" 205 91)" = "$ink" ] && [ "$(rgb "$d/$shot.png" 205 109)" = "$ink" ] ||
    fail "$label: no stem at the right in $shot"
  [ "$(rgb "$d/$shot.png" 195 91)" != "$ink" ] || fail "$label: a stem at the left in $shot"
done
[ "$(rgb "$d/left_right.png" 196 110)" = "$ink" ] && [ "$(rgb "$d/left_right.png" 196 90)" != "$ink" ] ||
  fail "$label: the foot is not at the bottom after F5"
[ "$(rgb "$d/top_bottom.png" 196 90)" = "$ink" ] && [ "$(rgb "$d/top_bottom.png" 196 110)" != "$ink" ] ||
  fail "$label: the foot is not at the top after F6"

# The clip library: a ".CLP" picture of a blue block, listed in the
# requester (the first line), loaded, cut from and left; stamped at (200, 100).
# Then a picture of four planes, refused.
drive=$(fresh library)
ppmmake rgb:f0/f0/f0 320 200 | pnmpaste <(ppmmake rgb:20/40/f0 40 30) 10 10 | pnmtopng >"$tmp/clips.png"
"$convert_prog" "$tmp/clips.png" "$drive/CLIPS.CLP" || fail "library: no clip picture made"
# One of 16 colours (four planes) is refused with "Picture has wrong number of colors.".
{ printf 'FORM\0\0\x7d\x60STPXBMHD\0\0\0\x14\x01\x40\0\xc8\0\0\0\0\x04\0\0\0\0\0\x0a\x0b\x01\x40\0\xc8'
  printf 'CMAP\0\0\0\x30'; head -c 48 /dev/zero; printf 'BODY\0\0\x7d\0'; head -c 32000 /dev/zero; } >"$drive/FOUR.CLP"
# A picture of noise cut off halfway through its body: "Bad IFF file.",
# and the library shows what it showed before.
pgmnoise 320 200 | pgmtoppm rgb:ff/00/00-rgb:00/00/ff | pnmtopng >"$tmp/noise.png"
"$convert_prog" --no-dither "$tmp/noise.png" "$tmp/noise.clp" || fail "library: no noise picture made"
head -c $(($(wc -c <"$tmp/noise.clp") / 2)) "$tmp/noise.clp" >"$drive/HALF.CLP"
run library "$prog" "$drive" "wait 10
$enter
$park
shot before.png
$(pr 82 168)
move 120 0
wait 2
move 120 190
wait 4
shot panel.png
$(pc 164 179)
wait 10
shot listed.png
click 150 36
wait 4
click 180 146
wait 10
move 120 0
wait 2
shot library.png
$(pc 140 179)
move 10 10
wait 2
drag 10 10 49 39 4
$(pc 188 179)
move 200 100
wait 4
$(shot_parked left.png)
move 200 100
wait 4
click 200 100
wait 2
$(shot_parked stamped.png)
$(pr 82 168)
$(pc 164 179)
wait 10
key Delete
type FOUR
click 180 146
wait 10
$ok
$(shot_parked four.png)
$(pc 164 179)
wait 10
key Delete
type HALF
click 180 146
wait 10
$ok
$(shot_parked half.png)"
ran library 3
grep -q 'open C:\\CLIPS.CLP read ok' "$d/log" || fail "$label: the clip picture was not read: $(grep open "$d/log" | tail -n 2)"
[ "$(grep '^alert' "$d/log" | tr '\n' ' ')" = "alert 12 alert 10 " ] || fail "$label: alerts: $(grep '^alert' "$d/log" | tr '\n' ' ')"
blue=$(rgb "$d/library.png" 30 20)
[ "$blue" != "$(rgb "$d/library.png" 100 100)" ] || fail "$label: the library picture is not shown"
same_picture "$d/before.png" "$d/left.png" || fail "$label: the picture did not come back"
[ "$(rgb "$d/stamped.png" 200 100)" = "$blue" ] && [ "$(rgb "$d/stamped.png" 181 86)" = "$blue" ] ||
  fail "$label: the library's block was not stamped"
same_picture "$d/four.png" "$d/half.png" ||
  fail "$label: the broken picture was half loaded: $(diffbox "$d/four.png" "$d/half.png")"
# The requester offers no save button (its place at (146, 121)-(166, 143)).
[ "$(rgb "$d/listed.png" 157 130)" = "$(rgb "$d/listed.png" 120 170)" ] || fail "$label: the save button is offered"

# A background from a ".BKG" file: its picture and colours, then undo; a
# damaged file changes nothing.
drive=$(fresh background)
ppmmake rgb:20/a0/40 320 200 | pnmpaste <(ppmmake rgb:e0/20/20 100 60) 100 40 | pnmtopng >"$tmp/back.png"
"$convert_prog" "$tmp/back.png" "$drive/BACK.BKG" || fail "background: no picture made"
head -c $(($(wc -c <"$drive/BACK.BKG") - 400)) "$drive/BACK.BKG" >"$drive/BAD.BKG"
run background "$prog" "$drive" "wait 10
$enter
$blocks
$park
shot before.png
$(pr 186 168)
wait 10
click 150 36
wait 4
click 180 146
wait 10
$park
shot loaded.png
$undo
$park
shot undone.png
$(pr 186 168)
wait 10
key Delete
type BAD
click 180 146
wait 10
click 162 187
wait 10
$(shot_parked damaged.png)
$leave_editor
$cabinet
shot cabinet.png"
ran background 3
grep -q 'open C:\\BACK.BKG read ok' "$d/log" || fail "$label: the background was not read"
[ "$(grep -c '^alert' "$d/log")" = 1 ] && grep -qx 'alert 10' "$d/log" || fail "$label: alerts: $(grep '^alert' "$d/log" | tr '\n' ' ')"
near "$(rgb "$d/loaded.png" 150 70)" "224 32 32" || fail "$label: the block is $(rgb "$d/loaded.png" 150 70)"
near "$(rgb "$d/loaded.png" 20 20)" "32 160 64" || fail "$label: the ground is $(rgb "$d/loaded.png" 20 20)"
cmp -s "$d/before.png" "$d/undone.png" || fail "$label: undo left $(diffbox "$d/before.png" "$d/undone.png")"
cmp -s "$d/before.png" "$d/damaged.png" || fail "$label: the damaged file changed $(diffbox "$d/before.png" "$d/damaged.png")"
# The filing cabinet's requester afterwards: its save button back, and
# only movies and folders listed (the first line is empty).
[ "$(rgb "$d/cabinet.png" 157 130)" != "$(rgb "$d/cabinet.png" 120 170)" ] || fail "$label: no save button in the cabinet"
[ "$(pngtopnm "$d/cabinet.png" | pnmcut 112 32 100 9 | ppmhist -noheader | wc -l)" = 1 ] ||
  fail "$label: the cabinet lists the pictures"

# A frame over the background: clips stamped into the background across
# the frame's rows leave the frame's playback as it was.
drive=$(fresh playback PLAY.SXM)
ppmmake rgb:00/00/00 320 200 | pnmpaste <(ppmmake rgb:e0/20/20 40 100) 140 40 | pnmtopng >"$tmp/f1.png"
ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$tmp/bkg.png"
"$convert_prog" "$tmp/f1.png" "$drive/PLAY.SXM/PLAY1.pic" || fail "playback: frame not made"
"$convert_prog" "$tmp/bkg.png" "$drive/PLAY.SXM/PLAY.bkg" || fail "playback: background not made"
sheet 1 >"$drive/PLAY.SXM/PLAY.xsh"
run playback "$prog" "$drive" "wait 10
$cabinet
type play
$load
$leave_player
move 50 0
wait 2
$enter
$blocks
$cutout
move 100 80
wait 4
click 100 80
wait 2
move 250 120
wait 4
click 250 120
wait 2
$park
shot edited.png
$cut
$leave_editor
move 50 50
wait 4
click 174 174
wait 10
frames 20
shot played.png"
ran playback 3
expect "$d/edited.png" 1 "84 69" "234 109"
# The frame's block over the edited background, whose stamps show beside it.
red=$(rgb "$d/played.png" 150 60)
near "$red" "224 32 32" || fail "$label: the frame's block is $red"
for p in "150 80" "150 130" "175 100"; do
  # shellcheck disable=SC2086
  [ "$(rgb "$d/played.png" $p)" = "$red" ] || fail "$label: ($p) of the frame's block is $(rgb "$d/played.png" $p)"
done
# shellcheck disable=SC2046
[ "$(rgb "$d/played.png" 84 69)" = "$(rgb "$d/played.png" 234 109)" ] &&
  [ "$(rgb "$d/played.png" 84 69)" != "$(rgb "$d/played.png" 20 150)" ] || fail "$label: the stamps do not show"
for p in "130 80" "185 110" "200 130"; do
  # shellcheck disable=SC2086
  [ "$(rgb "$d/played.png" $p)" = "$(rgb "$d/played.png" 20 150)" ] || fail "$label: ($p) beside the frame is $(rgb "$d/played.png" $p)"
done

echo "paint_clips: $failures failed"
[ "$failures" -eq 0 ]
