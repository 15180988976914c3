#!/usr/bin/env bash
# The main screen's loop through both programs: the version text in the
# message box, the exit door's question, a missing title, a refused entry,
# and the speed knob following its notches and its drag.
set -u
source "$(dirname "$0")/lib.bash"

# The pointer is parked where it started before each shot, so shots of the
# same screen compare equal.
park="move 50 50
wait 4"
ok="click 162 187"        # OK in the bottom strip
door="click 280 90"       # the exit door
tick="click 191 124"      # the exit question's tick and cross
cross="click 224 124"

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  drive="$tmp/c-$name"
  mkdir -p "$drive" "$tmp/empty-$name"
  cp "$title" "$drive/STPXT.PIC"

  # "v": the version text in the bottom strip; OK gives the screen back as it was.
  run "$name-v" "$prog" "$drive" "wait 10
shot before.png
key v
wait 4
shot box.png
$ok
wait 4
$park
shot after.png"
  d="$tmp/$name-v"
  [ "$rc" -eq 3 ] || fail "$name v: status $rc: $(head -c 300 "$d/err")"
  grep -qx 'message Stopix_Cam  V 1.0  Rev 1' "$d/log" || fail "$name v: no version text in the message box"
  inside "$(diffbox "$d/before.png" "$d/box.png")" 0 157 319 199 || fail "$name v: the box is not in the bottom strip"
  cmp -s "$d/before.png" "$d/after.png" || fail "$name v: the screen is not as before after OK"

  # The exit door asks; no leaves the screen as it was; yes ends the program.
  run "$name-exit" "$prog" "$drive" "wait 10
shot before.png
$door
wait 4
$park
shot question.png
$cross
wait 4
$park
shot after.png
$door
wait 4
$tick
wait 10"
  d="$tmp/$name-exit"
  [ "$rc" -eq 0 ] || fail "$name exit: status $rc, not 0: $(head -c 300 "$d/err")"
  grep -qx 'GoodBye !!' "$d/out" || fail "$name exit: no GoodBye !! on the console"
  [ "$(grep -cx question "$d/log")" -eq 2 ] || fail "$name exit: not asked twice"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$name exit: the log does not end with exit 0"
  inside "$(diffbox "$d/before.png" "$d/question.png")" 160 27 246 149 || fail "$name exit: the question is not at (160, 27)"
  cmp -s "$d/before.png" "$d/after.png" || fail "$name exit: no changed the screen"

  # Without the title file: alert 16, then exit level 6.
  run "$name-title" "$prog" "$tmp/empty-$name" "wait 10
$ok
wait 10"
  d="$tmp/$name-title"
  [ "$rc" -eq 0 ] || fail "$name no title: status $rc, not 0"
  grep -qx 'alert 16' "$d/log" || fail "$name no title: no alert 16"
  grep -qx '\*\*\*\* Exit level : 6' "$d/out" || fail "$name no title: no exit level 6 on the console"

  # A number that is not in the sheet, typed into the append place: Enter beeps.
  run "$name-refused" "$prog" "$drive" "wait 10
click 60 24
type 5
key Enter
wait 4"
  d="$tmp/$name-refused"
  grep -qx 'beep 220 250' "$d/log" || fail "$name refused: no beep 220 250"

  # The speed knob: one notch up moves it from column 200 to 204 (pot 36862);
  # pressed and dragged 20 pixels right it steps 21 times by 728 to 52150,
  # column 160 + 80 * 52150 / 65535 = 223.
  run "$name-speed" "$prog" "$drive" "wait 10
shot start.png
click 259 134
$park
shot notch.png
drag 208 134 228 134 4
$park
shot drag.png"
  d="$tmp/$name-speed"
  inside "$(diffbox "$d/start.png" "$d/notch.png")" 200 128 213 139 || fail "$name speed: the notch moved the knob elsewhere"
  inside "$(diffbox "$d/notch.png" "$d/drag.png")" 204 128 232 139 || fail "$name speed: the drag moved the knob elsewhere"
  box=$(diffbox "$d/notch.png" "$d/drag.png")
  [ "$(cut -d' ' -f3 <<<"$box")" -ge 223 ] || fail "$name speed: the dragged knob stops short of 223 ($box)"
done

echo "main_loop: $failures failed"
[ "$failures" -eq 0 ]
