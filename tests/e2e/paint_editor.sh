#!/usr/bin/env bash
# The paint editor through both programs, from the main screen: the brush
# opens it on the background with its panel in the bottom rows; every tool
# in the left and the right colour with the brush sizes; undo twice; clear;
# the fill inside an outline; the palette editor; F1; the pencil's line-test
# panel; leaving stores the picture, which the player shows and a save keeps.
set -u
source "$(dirname "$0")/lib.bash"

convert_prog="$(dirname "${progs[0]}")/stopmo-convert"

# near "R G B" "R G B": the same colour within the rounding of 6-bit guns.
near() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x); split(b, y)
    for (i = 1; i <= 3; i++) if (x[i] - y[i] > 8 || y[i] - x[i] > 8) exit 1 }'
}
# rgb SHOT X Y: the pixel's "r g b".
rgb() { pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//'; }
# The panel's colour places show the picture's eight colours.
place() { rgb "$1" $((228 + 20 * ($2 % 4))) $((168 + 20 * ($2 / 4))); }
# expect SHOT COLOUR "X Y" ...: each pixel shows picture colour COLOUR.
expect() {
  local shot=$1 c=$2 want
  shift 2
  want=$(place "$shot" "$c")
  for p in "$@"; do
    # shellcheck disable=SC2086
    [ "$(rgb "$shot" $p)" = "$want" ] || fail "$label: ($p) is $(rgb "$shot" $p), not colour $c ($want)"
  done
}

# Once the pointer is in the panel the mouse counts panel rows; it leaves
# the panel again over its top row. pc X Y: a click on the panel at screen
# (X, Y), from above it and back.
pc() { printf 'move %s 0\nwait 2\nclick %s %s\nwait 2\nmove %s 0\nwait 2\n' "$1" "$1" "$2" "$1"; }
# The pointer rests over the panel while a shot is taken.
park="move 120 0
wait 2
move 120 190
wait 4"
brush="click 198 30
wait 10"
line=$(pc 42 168); freehand=$(pc 22 168); fill=$(pc 62 168)
rect_outline=$(pc 15 181); rect_filled=$(pc 29 195)
ellipse_outline=$(pc 35 181); ellipse_filled=$(pc 49 195)
brush1=$(pc 6 163); brush2=$(pc 6 172); brush3=$(pc 6 181); brush4=$(pc 6 191)
undo=$(pc 166 168); clear=$(pc 166 188)
# The right button on colour place 2.
second2="move 268 0
wait 2
move 268 168
press right
release right
wait 2
move 268 0
wait 2"

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  drive=$(fresh "$name")

  # Every tool once, then the fill, undo, undo again and clear.
  run "$name-tools" "$prog" "$drive" "wait 10
$brush
move 120 0
wait 2
shot panel.png
$second2
$brush4
$line
drag 10 10 20 10 4
$brush1
$rect_outline
move 40 20
press right
move 50 30
move 60 40
release right
$rect_filled
drag 70 20 90 40 4
$brush3
$ellipse_outline
drag 150 30 160 35 4
$ellipse_filled
drag 220 30 230 36 4
$brush2
$freehand
drag 20 60 60 60 8
$brush1
$line
move 260 60
press right
move 280 80
release right
move 280 80
press right
move 260 100
release right
move 260 100
press right
move 240 80
release right
move 240 80
press right
move 260 60
release right
$park
shot drawn.png
$fill
move 50 30
click 50 30
click 260 80
$park
shot filled.png
$undo
$park
shot undone.png
$undo
$park
shot redone.png
$clear
$park
shot cleared.png
$freehand
move 20 120
press left
move 40 130
move 60 150
move 80 180
release left
wait 4
move 80 0
wait 2
move 100 120
move 140 120
wait 4
move 120 0
wait 2
shot before-f1.png
key F1
wait 4
shot hidden.png
key F1
wait 4
shot shown.png"
  d="$tmp/$name-tools"
  label="$name tools"
  [ "$rc" -eq 3 ] || fail "$label: status $rc: $(head -c 300 "$d/err")"
  # The panel fills rows 156-199 over the picture.
  inside "$(diffbox "$d/before-f1.png" "$d/hidden.png")" 0 156 319 199 || fail "$label: F1 did not take the panel from rows 156-199"
  cmp -s "$d/before-f1.png" "$d/shown.png" || fail "$label: the second F1 did not bring the panel back"
  s="$d/drawn.png"
  # A 4 x 4 line from (10, 10) to (20, 10) covers x 8-21, y 8-11.
  expect "$s" 1 "8 8" "21 8" "8 11" "21 11" "14 10"
  expect "$s" 0 "7 9" "22 9" "14 7" "14 12"
  # The outline in the right colour, 1 x 1; its inside untouched.
  expect "$s" 2 "40 20" "60 20" "60 40" "40 40" "50 20" "40 30"
  expect "$s" 0 "50 30" "41 21" "39 30"
  # The filled rectangle is the same for every brush.
  expect "$s" 1 "70 20" "90 40" "80 30"
  expect "$s" 0 "69 20" "91 40" "80 41"
  # A 3 x 3 outline ellipse of radii (10, 5): radii 10-12 by 5-7.
  expect "$s" 1 "160 30" "162 30" "140 30" "150 25" "150 23" "150 35" "150 37"
  expect "$s" 0 "163 30" "150 30" "150 22" "150 38" "137 30"
  expect "$s" 1 "220 30" "230 30" "220 24" "220 36"
  expect "$s" 0 "231 30" "220 23"
  # A 2 x 2 freehand stroke covers rows y - 1 and y.
  expect "$s" 1 "19 59" "40 60" "60 60"
  expect "$s" 0 "40 58" "40 61" "61 61"
  # The diamond's sides touch only at their corners.
  expect "$s" 2 "260 60" "270 70" "259 61" "250 90"
  s="$d/filled.png"
  # The fill takes the insides and leaves the outlines as they were.
  expect "$s" 1 "50 30" "41 21" "59 39" "41 30" "59 30" "260 80" "260 62" "243 80" "277 80"
  expect "$s" 2 "40 20" "60 40" "40 30" "60 30" "50 40" "260 60" "259 61" "261 61" "240 80"
  expect "$s" 0 "39 30" "61 30" "262 61" "258 61" "240 79" "260 59"
  expect "$d/undone.png" 0 "260 80"
  expect "$d/undone.png" 1 "50 30"
  expect "$d/undone.png" 2 "40 20"
  expect "$d/redone.png" 1 "50 30" "260 80"
  expect "$d/cleared.png" 2 "10 10" "50 30" "300 150" "0 0" "319 155"
  # A stroke let go over the panel ends there: moves afterwards draw nothing.
  expect "$d/before-f1.png" 1 "30 125" "50 140"
  expect "$d/before-f1.png" 2 "100 120" "120 120" "140 120"

  # The panel's layout for the mode: (104, 168) is the previous-frame
  # gadget, (186, 188) the line-test switch, (268, 168) colour place 2 and
  # (308, 168) the palette gadget; (145, 190) is always bare panel.
  bare=$(rgb "$d/panel.png" 145 190)
  [ "$(rgb "$d/panel.png" 104 168)" = "$bare" ] || fail "$name: frame navigation on the background's panel"
  [ "$(rgb "$d/panel.png" 186 188)" = "$bare" ] || fail "$name: the line-test switch on the background's panel"
  [ "$(rgb "$d/panel.png" 308 168)" = "$bare" ] && fail "$name: no palette gadget on the background's panel"

  # The pencil: line-test mode, two colours and no palette gadget. On an
  # empty sheet it makes the first frame.
  run "$name-pencil" "$prog" "$drive" "wait 10
click 126 36
wait 10
move 120 0
wait 2
shot panel.png
$second2
shot second.png
key F10
wait 10
frames 40
shot played.png
move 20 180
wait 2
$(at 299 21 10)
move 120 0
wait 2
move 120 0
wait 2
shot replayed.png
$(pc 308 188)
wait 10
move 50 50
wait 4
shot main.png"
  d="$tmp/$name-pencil"
  label="$name pencil"
  [ "$rc" -eq 3 ] || fail "$label: status $rc: $(head -c 300 "$d/err")"
  bare=$(rgb "$d/panel.png" 145 190)
  [ "$(rgb "$d/panel.png" 104 168)" = "$bare" ] && fail "$label: no frame navigation in line-test mode"
  [ "$(rgb "$d/panel.png" 186 188)" = "$bare" ] && fail "$label: no line-test switch in line-test mode"
  [ "$(rgb "$d/panel.png" 268 168)" = "$bare" ] || fail "$label: colour place 2 in line-test mode"
  [ "$(rgb "$d/panel.png" 308 168)" = "$bare" ] || fail "$label: the palette gadget in line-test mode"
  # A right click where colour place 2 would be leaves the second colour.
  inside "$(diffbox "$d/panel.png" "$d/second.png")" 0 0 319 155 ||
    [ "$(diffbox "$d/panel.png" "$d/second.png")" = none ] || fail "$label: the right button took colour 2"
  # F10: the movie is played, and once the player is left the editor opens
  # again on the same frame.
  cmp -s "$d/panel.png" "$d/played.png" && fail "$label: F10 did not play the movie"
  inside "$(diffbox "$d/panel.png" "$d/replayed.png")" 0 0 319 155 ||
    [ "$(diffbox "$d/panel.png" "$d/replayed.png")" = none ] || fail "$label: the editor did not open again after F10"

  # The palette editor: the red steps change the edited colour at once,
  # reset brings back every colour changed, done keeps the colours.
  red_up=$(pc 191 166)
  run "$name-palette" "$prog" "$drive" "wait 10
$brush
$(pc 308 168)
shot before.png
$red_up
$red_up
$red_up
shot changed1.png
$(pc 268 168)
$red_up
shot changed2.png
$(pc 308 168)
shot reset.png
$red_up
$red_up
$(pc 308 188)
shot done.png"
  d="$tmp/$name-palette"
  label="$name palette"
  [ "$rc" -eq 3 ] || fail "$label: status $rc: $(head -c 300 "$d/err")"
  [ "$(place "$d/changed1.png" 1)" = "$(place "$d/before.png" 1)" ] && fail "$label: red up did not change colour 1"
  [ "$(place "$d/changed2.png" 2)" = "$(place "$d/before.png" 2)" ] && fail "$label: red up did not change colour 2"
  for c in 0 1 2 3 4 5 6 7; do
    [ "$(place "$d/reset.png" $c)" = "$(place "$d/before.png" $c)" ] || fail "$label: reset left colour $c changed"
  done
  [ "$(place "$d/done.png" 2)" = "$(place "$d/before.png" 2)" ] && fail "$label: done did not keep colour 2"
  [ "$(place "$d/done.png" 1)" = "$(place "$d/before.png" 1)" ] || fail "$label: done changed colour 1"
  [ "$(rgb "$d/done.png" 145 190)" = "$(rgb "$d/done.png" 104 168)" ] || fail "$label: done did not bring the normal panel back"

  # "No memory available." (alert 0) on entry: without expanded memory and
  # with little ordinary memory the pencil cannot make a frame; the main
  # screen comes back and works.
  run "$name-nomemory" "$prog" "$drive" "wait 10
shot main.png
click 126 36
wait 10
shot alert.png
$ok
wait 6
move 50 50
wait 4
shot back.png
key v
wait 4
shot works.png" --conv-kb 72 --ems-pages 0
  d="$tmp/$name-nomemory"
  label="$name no memory"
  [ "$rc" -eq 3 ] || fail "$label: status $rc: $(head -c 300 "$d/err")"
  grep -qx 'alert 0' "$d/log" || fail "$label: no alert: $(tail -n 3 "$d/log")"
  cmp -s "$d/main.png" "$d/back.png" || fail "$label: the main screen did not come back as it was"
  grep -qx 'message Stopix_Cam  V 1.0  Rev 1' "$d/log" || fail "$label: the main screen does not answer afterwards"

  # Leaving stores the picture: the player shows it over the frame, and a
  # save keeps the edited pixels and colours in the movie's background.
  movie="$tmp/movie-$name"
  mkdir -p "$drive/PLAY.SXM" "$movie"
  ppmmake rgb:00/00/00 320 200 | pnmtopng >"$movie/f1.png"
  ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$movie/bkg.png"
  "$convert_prog" "$movie/f1.png" "$drive/PLAY.SXM/PLAY1.pic" || fail "$name: frame not made"
  "$convert_prog" "$movie/bkg.png" "$drive/PLAY.SXM/PLAY.bkg" || fail "$name: background not made"
  { printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0\x01\0\0\x7f\xff'; head -c 80 /dev/zero
    printf '1\0\0\0\0\0\0'; } >"$drive/PLAY.SXM/PLAY.xsh"
  run "$name-store" "$prog" "$drive" "wait 10
$cabinet
type play
$load
frames 20
move 20 180
wait 2
click 299 21
wait 10
move 50 0
wait 2
$brush
$(pc 308 168)
$red_up
$red_up
$red_up
$red_up
$red_up
$red_up
$(pc 308 188)
$rect_filled
move 70 0
wait 2
drag 70 20 90 40 4
$park
shot editor.png
$(pc 308 188)
wait 10
move 50 50
wait 4
click 174 174
wait 10
frames 20
shot played.png
move 20 0
wait 2
move 20 180
wait 2
click 299 21
wait 10
move 50 0
wait 2
move 50 50
wait 4
$cabinet
key Backspace
key Backspace
key Backspace
key Backspace
type edit
$save
wait 10"
  d="$tmp/$name-store"
  label="$name store"
  [ "$rc" -eq 3 ] || fail "$label: status $rc: $(head -c 300 "$d/err")"
  edited=$(place "$d/editor.png" 1)
  near "$(rgb "$d/played.png" 80 30)" "$edited" || fail "$label: the player does not show the edit: $(rgb "$d/played.png" 80 30), not $edited"
  near "$(rgb "$d/played.png" 30 100)" "64 128 224" || fail "$label: the player lost the background: $(rgb "$d/played.png" 30 100)"
  bkg="$drive/EDIT.SXM/EDIT.BKG"
  if [ -f "$bkg" ]; then
    # Our pictures are forms of type STPX; the reader knows them as ILBM.
    { head -c 8 "$bkg"; printf ILBM; tail -c +13 "$bkg"; } | ilbmtoppm 2>/dev/null | pnmtopng >"$d/saved.png"
    near "$(rgb "$d/saved.png" 80 30)" "$edited" || fail "$label: the saved background lacks the edit: $(rgb "$d/saved.png" 80 30)"
    near "$(rgb "$d/saved.png" 30 100)" "64 128 224" || fail "$label: the saved background lost its colour"
  else
    fail "$label: no saved background: $(ls "$drive" "$drive/EDIT.SXM" 2>&1 | tr '\n' ' ')"
  fi
done
[ "$failures" -eq 0 ] && echo "ok" || exit 1
