#!/usr/bin/env bash
# Frames and line tests in the paint editor through both programs, on a
# movie of four frames with repeats and a blank entry: the pencil shows the
# current frame's lines over the two frames before it in grey, F7 in
# colour; F2 and F4 step round the sheet past repeats and the blank; the
# lines drawn and rubbed out reach only colour-1 pixels of the saved frames,
# whose colours stay the movie's; gadget 13 gives the frame back in its own
# colours. A sheet of one frame shows no skins and keeps its entry. New
# frames go after the current entry or into a blank one, on white paper.
# e2e: once for each program
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"

paper="242 242 242" ink="0 0 0" near="129 129 129" far="178 178 178" red="242 0 0" blue="0 0 242"

# Frame i: its upright at x = 40 + 50i (4 wide, rows 60-140) with a
# crossbar, a colour-3 box above, all on a colour-2 ground at rows 150-155.
walk() {
  local folder="$1/$2.SXM" i x
  shift 2
  mkdir -p "$folder"
  for i in 1 2 3 4; do
    x=$((40 + 50 * i))
    picture "$folder/$(basename "$folder" .SXM)$i.pic" \
      "2 0 150 319 155  1 $x 60 $((x + 3)) 140  1 $((x - 10)) 80 $((x + 13)) 83  3 $((x + 20)) 20 $((x + 40)) 40"
  done
  ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$tmp/bkg.png"
  "$convert_prog" "$tmp/bkg.png" "$folder/$(basename "$folder" .SXM).bkg" || fail "background not made"
  sheet "$@" >"$folder/$(basename "$folder" .SXM).xsh"
}
upright() { echo $((41 + 50 * $1)); }
# skins SHOT LABEL LINES FIRST SECOND: the frames whose uprights show in
# black, in the first skin's and in the second skin's colour (0 = none).
skins() {
  local shot=$1 label=$2 want f
  for f in 1 2 3 4; do
    want=$paper
    [ "$f" = "$5" ] && want=$far2
    [ "$f" = "$4" ] && want=$near2
    [ "$f" = "$3" ] && want=$ink
    [ "$(rgb "$shot" "$(upright $f)" 100)" = "$want" ] || fail "$label: frame $f's upright is $(rgb "$shot" "$(upright $f)" 100), not $want"
  done
  # Only lines show: the ground and the boxes are paper.
  [ "$(rgb "$shot" 20 152)" = "$paper" ] || fail "$label: the ground shows"
  [ "$(rgb "$shot" 120 30)" = "$paper" ] || fail "$label: a box shows"
}
park="move 120 0
wait 4"
f() { printf 'key %s\nwait 4\n%s\nshot %s\n' "$1" "$park" "$2"; }

for prog in "${programs[@]}"; do
  name=$(basename "$prog")

  fresh_drive "$name-walk"
  walk "$drive" WALK 1 2 2 0 3 4
  cp -r "$drive/WALK.SXM" "$tmp/$name-original"
  # At entry 0: a line over the ground from x 20 to 60, a dot at (100, 152)
  # drawn and rubbed out again, the upright's middle rubbed out. Stored by
  # F4 and back with F2, then x 30-40 of the new line rubbed out.
  run "$name-walk" "$prog" "$drive" "$(opened WALK)
$(row 0)
$pencil
$park
shot e0.png
$(f F7 e0colour.png)
key F7
wait 4
$(f F4 e1.png)
$(f F4 e4.png)
$(f F4 e5.png)
$(f F4 wrapped.png)
$(f F2 back.png)
$(f F2 e4b.png)
key F2
wait 4
$(f F2 e0b.png)
drag 20 152 60 152 8
click 100 152
click 100 152 right
move 85 100
press right
move 98 100
release right
wait 4
key F4
wait 4
key F2
wait 4
move 30 152
press right
move 35 152
move 40 152
release right
wait 4
$park
shot drawn.png
$(pc 186 188)
wait 10
$park
shot own.png
$leave_editor
$save_and_quit"
  label="$name walk"
  ended "$label"
  near2=$near far2=$far
  skins "$d/e0.png" "$label entry 0" 1 4 3
  skins "$d/e1.png" "$label entry 1" 2 1 4
  skins "$d/e4.png" "$label entry 4, past the repeat and the blank" 3 2 1
  skins "$d/e5.png" "$label entry 5" 4 3 2
  skins "$d/wrapped.png" "$label F4 round the end" 1 4 3
  skins "$d/back.png" "$label F2 round the start" 4 3 2
  skins "$d/e4b.png" "$label F2" 3 2 1
  skins "$d/e0b.png" "$label F2 back to the start" 1 4 3
  near2=$red far2=$blue
  skins "$d/e0colour.png" "$label F7" 1 4 3
  # The line and what was rubbed out, as the pencil shows them.
  [ "$(rgb "$d/drawn.png" 25 152)" = "$ink" ] || fail "$label: the line is not drawn"
  [ "$(rgb "$d/drawn.png" 35 152)" = "$paper" ] || fail "$label: the line is not rubbed out"
  # Gadget 13: the frame in its own colours, the box green again.
  [ "$(rgb "$d/own.png" 120 30)" = "40 161 40" ] || fail "$label: gadget 13 left $(rgb "$d/own.png" 120 30) on the box"
  [ "$(rgb "$d/own.png" 25 152)" = "242 242 242" ] || fail "$label: the new line is not colour 1 in frame mode"

  saved="$drive/WALK.SXM"
  [ "$(entries "$(has "$saved" WALK.XSH)")" = "1 2 2 0 3 4" ] || fail "$label: the sheet is $(entries "$(has "$saved" WALK.XSH)")"
  # Drawn over colour 2: 1; drawn, stored and rubbed out: 0, not 2; drawn and
  # rubbed out before a store: 2 as before; the upright rubbed out: 0; the
  # crossbar, the ground and the box as they were.
  got=$(colours "$(has "$saved" WALK1.PIC)" 20 152 60 152 35 152 100 152 61 152 91 82 91 100 83 82 120 30 5 5)
  [ "$got" = "1 1 0 2 2 1 0 1 3 0" ] || fail "$label: frame 1 has $got"
  for i in 1 2 3 4; do
    cmp -s <(cmap "$(has "$saved" "WALK$i.PIC")") <(cmap "$(has "$tmp/$name-original" "WALK$i.pic")") ||
      fail "$label: frame $i's colours changed"
    [ "$i" = 1 ] && continue
    got=$(colours "$(has "$saved" "WALK$i.PIC")" 20 152 35 152 100 152 "$(upright "$i")" 100)
    [ "$got" = "2 2 2 1" ] || fail "$label: frame $i has $got"
  done

  # A sheet of one frame: no skins, and F4 keeps its entry.
  fresh_drive "$name-one"
  walk "$drive" ONE 2 2
  run "$name-one" "$prog" "$drive" "$(opened ONE)
$(row 1)
$pencil
$park
shot one.png
$(f F4 stepped.png)
$(f F2 back.png)"
  label="$name one frame"
  [ "$rc" -eq 3 ] || fail "$label: status $rc: $(head -c 300 "$d/err")"
  near2=$near far2=$far
  skins "$d/one.png" "$label" 2 0 0
  cmp -s "$d/one.png" "$d/stepped.png" || fail "$label: F4 changed the picture"
  cmp -s "$d/one.png" "$d/back.png" || fail "$label: F2 changed the picture"

  # New frames: F3 on entry 1 puts frame 5 after it; the blank entry (now
  # 4), opened with the brush and switched to its frame, takes frame 6 in
  # place; the pencil at the append place makes frame 7 on white paper,
  # whatever second colour the brush's visit left.
  fresh_drive "$name-new"
  walk "$drive" WALK 1 2 2 0 3 4
  run "$name-new" "$prog" "$drive" "$(opened WALK)
$(row 1)
$pencil
$(f F3 new.png)
$leave_editor
$(row 4)
$brush
move 288 0
wait 2
move 288 168
press right
release right
wait 2
move 288 0
wait 2
$(pc 186 168)
wait 4
$park
shot blankframe.png
$leave_editor
$(row 7)
$pencil
$park
shot appended.png
$leave_editor
$save_and_quit"
  label="$name new frames"
  ended "$label"
  skins "$d/new.png" "$label F3" 0 2 1
  [ "$(rgb "$d/blankframe.png" 150 50)" = "$ink" ] || fail "$label: the blank entry's frame shows $(rgb "$d/blankframe.png" 150 50)"
  [ "$(rgb "$d/appended.png" 150 50)" = "$paper" ] || fail "$label: the new frame's paper is $(rgb "$d/appended.png" 150 50)"
  # Made on entering, it starts without skins.
  skins "$d/appended.png" "$label at the end" 0 0 0
  saved="$drive/WALK.SXM"
  [ "$(entries "$(has "$saved" WALK.XSH)")" = "1 2 5 2 6 3 4 7" ] || fail "$label: the sheet is $(entries "$(has "$saved" WALK.XSH)")"
  for i in 5 6 7; do
    [ "$(colours "$(has "$saved" "WALK$i.PIC")" 150 50 0 0 319 199 141 100)" = "0 0 0 0" ] || fail "$label: frame $i is not blank"
  done

  # A sitting of line tests, a background edit and zoom painting, saved:
  # loaded again, the background, every frame and the line test show
  # exactly as they did before the save.
  fresh_drive "$name-sitting"
  walk "$drive" WALK 1 2 2 0 3 4
  look="$(row 0)
$brush
$park
shot background.png
$(pc 186 168)
$park
shot frame1.png
$(f F4 frame2.png)
$(f F4 frame3.png)
$(f F4 frame4.png)
$leave_editor
$(row 0)
$pencil
$park
shot pencil.png
$leave_editor"
  run "$name-sitting" "$prog" "$drive" "$(opened WALK)
$(row 1)
$pencil
drag 100 120 150 130 6
$(f F4 x.png)
drag 200 40 220 145 6
$leave_editor
$(row 0)
$brush
$(pc 248 168)
drag 10 10 60 60 8
$(pc 186 168)
wait 4
$(pc 228 188)
$(pc 82 188)
move 180 20
wait 4
click 180 20
wait 4
click 100 100
click 300 140
$(pc 82 188)
$leave_editor
$look
$save_and_quit"
  ended "$name sitting"
  before=$d
  run "$name-reloaded" "$prog" "$drive" "$(opened WALK)
$look
$quit"
  ended "$name reloaded"
  # The pictures above the panel, whose pen indicator shows the sitting's colour.
  for shot in background frame1 frame2 frame3 frame4 pencil; do
    cmp -s <(pngtopnm "$before/$shot.png" | pnmcut 0 0 320 156) <(pngtopnm "$d/$shot.png" | pnmcut 0 0 320 156) ||
      fail "$name reloaded: $shot.png differs in $(diffbox "$before/$shot.png" "$d/$shot.png")"
  done
  # What the sitting drew is there: the zoom's dots on entry 0's frame.
  [ "$(colours "$(has "$drive/WALK.SXM" WALK1.PIC)" 205 30 255 40 206 30)" = "4 4 0" ] ||
    fail "$name sitting: the zoom's dots are not in frame 1"
done
[ "$failures" -eq 0 ] && echo "ok" || exit 1
