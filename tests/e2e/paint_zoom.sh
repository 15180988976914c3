#!/usr/bin/env bash
# The zoom view through both programs, on a frame: the locator follows the
# pointer and stops at the picture's edges; a click lays out the strip, the
# band and the region magnified at 4, then 2, 8 and 16 (and no further);
# the arrows move the region, a dot painted through the magnifier lands on
# its picture pixel, leaving writes the region back, undo takes the dot
# back and gives it again, and the saved frame has it.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"

black="0 0 0" white="242 242 242" blue="40 40 202"
park="move 120 0
wait 4"
shot() { printf '%s\nshot %s\n' "$park" "$1"; }
# is SHOT LABEL COLOUR "X Y" ...: these pixels of the shot have the colour.
is() {
  local shot=$1 label=$2 want=$3 p
  shift 3
  for p in "$@"; do
    # shellcheck disable=SC2086
    [ "$(rgb "$shot" $p)" = "$want" ] || fail "$label: ($p) is $(rgb "$shot" $p), not $want"
  done
}

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  fresh_drive "$name"
  folder="$drive/ZOOM.SXM"
  mkdir -p "$folder"
  # An upright at x 90-93, rows 60-140, with a crossbar at rows 80-83.
  picture "$folder/ZOOM1.pic" "1 90 60 93 140  1 80 80 103 83"
  picture "$folder/ZOOM2.pic" "1 200 60 203 140"
  ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$tmp/bkg.png"
  "$convert_prog" "$tmp/bkg.png" "$folder/ZOOM.bkg" || fail "background not made"
  sheet 1 2 >"$folder/ZOOM.xsh"

  # The brush opens the background; gadget 27 brings entry 0's frame.
  run "$name" "$prog" "$drive" "$(opened ZOOM)
$(row 0)
$brush
$(pc 186 168)
wait 4
$(pc 82 188)
move 310 100
wait 4
shot edge.png
move 80 70
wait 4
shot locator.png
click 80 70
wait 4
$(shot z4.png)
$(pc 82 168)
$(shot z2.png)
$(pc 102 168)
$(pc 102 168)
$(shot z8.png)
$(pc 102 168)
$(shot z16.png)
$(pc 102 168)
$(shot z16again.png)
$(pc 167 178)
$(shot right.png)
$(pc 141 178)
$(pc 228 188)
click 56 100
wait 4
$(shot painted.png)
$(pc 82 188)
$(shot left.png)
$(pc 166 168)
$(shot undone.png)
$(pc 166 168)
$(shot redone.png)
$leave_editor
$save_and_quit"
  label="$name zoom"
  ended "$label"

  # The locator: plane 0 inverted along an 80 x 24 outline, kept inside.
  is "$d/edge.png" "$label edge" "$white" "240 100" "319 100" "240 123" "319 123" "280 100"
  is "$d/edge.png" "$label edge" "$black" "241 101" "239 100" "280 124"
  is "$d/locator.png" "$label locator" "$white" "159 70" "80 93" "159 93" "120 70" "120 93"
  is "$d/locator.png" "$label locator" "$black" "120 71" "240 100" "319 123"

  # Factor 4: region (80, 70), strip from row 58; view (X, Y) shows
  # picture (80 + X / 4, 70 + (Y - 60) / 4).
  s="$d/z4.png"
  is "$s" "$label z4 strip" "$white" "91 10" "81 24"
  is "$s" "$label z4 strip" "$black" "91 1" "79 10"
  is "$s" "$label z4 band" "$white" "10 48" "300 59"
  is "$s" "$label z4 band" "$black" "10 49" "300 58"
  is "$s" "$label z4 view" "$white" "40 60" "55 70" "20 100" "0 115" "95 100"
  is "$s" "$label z4 view" "$black" "39 60" "56 70" "20 99" "20 116" "96 100" "300 155"
  # Factor 2: region 160 x 48 from (80, 70), the strip from row 70.
  s="$d/z2.png"
  is "$s" "$label z2" "$white" "20 60" "27 155" "0 80" "47 87" "91 10"
  is "$s" "$label z2" "$black" "19 60" "28 155" "48 80" "0 79" "11 89" "89 5"
  # Factors 8 and 16 from the same corner, and nothing past 16.
  is "$d/z8.png" "$label z8" "$white" "80 60" "111 155" "0 140"
  is "$d/z8.png" "$label z8" "$black" "79 60" "112 60" "0 139"
  is "$d/z16.png" "$label z16" "$white" "160 60" "223 155"
  is "$d/z16.png" "$label z16" "$black" "159 60" "224 155" "0 155"
  cmp -s "$d/z16.png" "$d/z16again.png" || fail "$label: zoom in at 16 changed the view"
  # Right by 4: the upright at 6-9 of the region's 20 columns.
  is "$d/right.png" "$label right" "$white" "96 60" "159 155"
  is "$d/right.png" "$label right" "$black" "95 60" "160 155"

  # Back left, colour 4, a dot at view (56, 100): picture pixel (83, 72),
  # a 16 x 16 block at (48, 92) and its pixel in the strip from row 70.
  s="$d/painted.png"
  is "$s" "$label dot" "$blue" "48 92" "63 107" "83 2"
  is "$s" "$label dot" "$black" "47 92" "64 107" "48 108" "82 2" "84 2"
  is "$d/left.png" "$label left" "$blue" "83 72"
  is "$d/left.png" "$label left" "$black" "82 72" "84 72" "83 71" "83 73" "100 100"
  is "$d/left.png" "$label left" "$white" "90 72" "80 80" "93 140"
  is "$d/undone.png" "$label undo" "$black" "83 72"
  is "$d/redone.png" "$label undo again" "$blue" "83 72"
  got=$(colours "$(has "$folder" ZOOM1.PIC)" 83 72 82 72 84 72 90 72 80 80 0 0)
  [ "$got" = "4 0 0 1 1 0" ] || fail "$label: the saved frame has $got"
  got=$(colours "$(has "$folder" ZOOM2.PIC)" 83 72 200 100)
  [ "$got" = "0 1" ] || fail "$label: the other frame has $got"

  # F10 with the locator up: the movie plays, and once the player is left
  # the editor opens again with the tool the locator came from: a press
  # there draws, not zooms.
  run "$name-replay" "$prog" "$drive" "$(opened ZOOM)
$(row 1)
$brush
$(pc 186 168)
wait 4
$(pc 82 188)
move 150 100
wait 4
key F10
wait 10
$leave_player
move 150 0
wait 2
move 150 100
wait 4
click 150 100
wait 4
$(shot replayed.png)
$leave_editor
$quit"
  label="$name replay with the locator"
  ended "$label"
  # The dot in colour 1 on the frame's colour 0, where the zoom's band
  # would have its edges.
  is "$d/replayed.png" "$label" "$white" "150 100"
  is "$d/replayed.png" "$label" "$black" "150 99" "10 48" "10 59"

  # The clip library opened with the locator up and left again: the tool
  # from before the locator comes back, so a press draws, not zooms.
  run "$name-library" "$prog" "$drive" "$(opened ZOOM)
$(row 1)
$brush
$(pc 186 168)
wait 4
$(pc 82 188)
move 150 100
wait 4
$(pr 82 168)
$(pc 188 179)
move 150 100
wait 4
click 150 100
wait 4
$(shot library.png)
$leave_editor
$quit"
  label="$name library with the locator"
  ended "$label"
  is "$d/library.png" "$label" "$white" "150 100"
  is "$d/library.png" "$label" "$black" "150 99" "10 48" "10 59"
done
[ "$failures" -eq 0 ] && echo "ok" || exit 1
