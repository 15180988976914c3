#!/usr/bin/env bash
# The filing cabinet where names and folders do not fit, through both
# programs: a deep folder and a long listed name are refused with an alert
# and write nothing, a long name stays inside its field, a folder too deep
# to enter is refused, characters DOS refuses in names beep, every list
# line is picked on its own text rows, the drive button with one drive
# keeps the folder shown, and a frame that fails to load leaves the
# movie's colours to the frames that did.
set -u
source "$(dirname "$0")/lib.bash"

convert_prog="$(dirname "${progs[0]}")/stopmo-convert"

# alerts LOG: the alert numbers of a run, blank-separated.
alerts() { grep '^alert ' "$1" | cut -d' ' -f2 | paste -sd' '; }
# wrote LOG: whether the run opened anything for writing.
wrote() { grep -q '^open .* write' "$1"; }

# The box stands at (92, 4): list line j's text on rows 37 + 11j to 44 + 11j.
line() { at 151 $((40 + 11 * $1)) 10; }
park="move 50 50
wait 4"
drive_button=$(at 120 138 10)

# same_after CASE STEPS WHAT: in the requester opened on $drive and moved
# into the folder on its first line, STEPS leave the screen as it was; the
# run is in $d.
same_after() {
  run "$name-$1" "$prog" "$drive" "wait 10
$cabinet
$(line 0)
$park
shot before.png
$2
$park
shot after.png
$cancel
$bye"
  d="$tmp/$name-$1"
  [ "$rc" -eq 0 ] || fail "$name $1: status $rc, not 0: $(head -c 300 "$d/err")"
  cmp -s "$d/before.png" "$d/after.png" || fail "$name $1: $3"
}

deep="LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005"
long="ABCDEFGHIJKLMNOPQRSTUVWXYZ0"  # 27 characters: C:\...SXM\... is 62
f40=$(printf 'F%.0s' {1..40})
f30=$(printf 'G%.0s' {1..30})

for prog in "${progs[@]}"; do
  name=$(basename "$prog")

  # Save, then load, in a folder five levels down: each movie path is 65
  # characters. Each gives its alert and touches nothing; the requester
  # opens again where it was, with the name still typed.
  drive=$(fresh "$name-deep" "$deep")
  run "$name-deep" "$prog" "$drive" "wait 10
$cabinet
$(line 0)
$(line 1)
$(line 1)
$(line 1)
$(line 1)
type SAVEIT
$park
shot typed.png
$save
$ok
$park
shot saved.png
$cabinet
$park
shot again.png
$load
$ok
$bye"
  d="$tmp/$name-deep"
  [ "$rc" -eq 0 ] || fail "$name deep: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(alerts "$d/log")" = "7 8" ] || fail "$name deep: alerts '$(alerts "$d/log")', not '7 8'"
  wrote "$d/log" && fail "$name deep: something was written"
  grep -q 'XSH' "$d/log" && fail "$name deep: a sheet was opened"
  [ -z "$(find "$drive" -iname 'SAVEIT*')" ] || fail "$name deep: a movie folder was made"
  cmp -s "$d/typed.png" "$d/again.png" || fail "$name deep: the requester does not open again as it was left"
  inside "$(diffbox "$d/saved.png" "$d/again.png")" 92 4 246 194 || fail "$name deep: the main screen changed"

  # A listed movie of 27 characters in the root: its name is cut in the
  # field, the requester leaves the screen round it as it was, and load and
  # save are refused.
  drive=$(fresh "$name-long" "$long.SXM" CAT.SXM)
  run "$name-long" "$prog" "$drive" "wait 10
$park
shot main.png
$cabinet
$park
shot open.png
$(line 0)
$park
shot picked.png
$cancel
$park
shot after.png
$cabinet
$(line 0)
$load
$ok
$cabinet
$(line 0)
$save
$ok
$bye"
  d="$tmp/$name-long"
  [ "$rc" -eq 0 ] || fail "$name long: status $rc, not 0: $(head -c 300 "$d/err")"
  # The pick changes the list and the name field, columns 111 to 213.
  box=$(diffbox "$d/open.png" "$d/picked.png")
  inside "$box" 111 5 213 193 || fail "$name long: drawn outside the list and the name field ($box)"
  cmp -s "$d/main.png" "$d/after.png" || fail "$name long: the closed requester left something behind"
  [ "$(alerts "$d/log")" = "8 7" ] || fail "$name long: alerts '$(alerts "$d/log")', not '8 7'"
  wrote "$d/log" && fail "$name long: something was written"
  grep -q 'XSH' "$d/log" && fail "$name long: a sheet was opened"

  # A folder inside a folder of 40 characters, 30 of its own: listed, but
  # refused when clicked; the list stays as it was.
  drive=$(fresh "$name-tootall" "$f40/$f30")
  same_after tootall "$(line 1)
$ok" "the list changed"
  [ "$(alerts "$d/log")" = "7" ] || fail "$name tootall: alerts '$(alerts "$d/log")', not '7'"

  # Characters DOS refuses in names beep and stay out of the name: "\X"
  # saves X in the folder shown, not at the root.
  drive=$(fresh "$name-chars" PICS)
  run "$name-chars" "$prog" "$drive" "wait 10
$cabinet
$(line 0)
type :;<=>?[\\]X
$save
$bye"
  d="$tmp/$name-chars"
  [ "$rc" -eq 0 ] || fail "$name chars: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(grep -cx 'beep 220 250' "$d/log")" -eq 9 ] || fail "$name chars: $(grep -cx 'beep 220 250' "$d/log") beeps, not 9"
  # The sheet is written under its temporary name, then put in place.
  grep -q 'open C:\\PICS\\X.SXM\\X.$XS write ok' "$d/log" && [ -f "$drive/PICS/X.SXM/X.XSH" ] ||
    fail "$name chars: X was not saved in PICS"
  [ "$(find "$drive" -iname '*.SXM' | sed "s|$drive/||")" = "PICS/X.SXM" ] || fail "$name chars: other movies were made"

  # Each of the six lines is picked by the top and the bottom row of its text.
  drive=$(fresh "$name-rows" M0.SXM M1.SXM M2.SXM M3.SXM M4.SXM M5.SXM)
  steps="wait 10"
  want=""
  for j in 0 1 2 3 4 5; do
    for y in $((37 + 11 * j)) $((44 + 11 * j)); do
      steps="$steps
$cabinet
$(at 151 "$y" 10)
$load
$ok"
      want="$want M$j"
    done
  done
  run "$name-rows" "$prog" "$drive" "$steps
$bye"
  d="$tmp/$name-rows"
  [ "$rc" -eq 0 ] || fail "$name rows: status $rc, not 0: $(head -c 300 "$d/err")"
  got=$(grep -o 'open C:\\M.\.SXM' "$d/log" | sed 's/.*\\//; s/\.SXM//' | paste -sd' ')
  [ " $got" = "$want" ] || fail "$name rows: picked '$got', not '${want# }'"

  # The drive button with only C: the drive and the folder shown stay.
  drive=$(fresh "$name-drive" PICS/CAT.SXM)
  same_after drive "$drive_button" "the drive button left the folder"
done

# A movie whose second frame has the wrong size: the first frame plays in
# its own colours, not in those of the picture that failed.
pics="$tmp/pics"
mkdir -p "$pics"
ppmmake rgb:40/80/e0 320 200 | pnmtopng >"$pics/bkg.png"
ppmmake rgb:00/00/00 320 200 | pnmpaste <(ppmmake rgb:e0/20/20 60 60) 130 70 | pnmtopng >"$pics/f1.png"
# Eight colours, none of them the first frame's red, in a picture too short.
awk 'BEGIN { print "P3\n320 100\n255"; split("0 0 255|0 255 0|255 255 0|0 255 255|255 255 255|128 128 128|0 0 128|255 0 255", c, "|")
  for (y = 0; y < 100; y++) for (x = 0; x < 320; x++) print c[int(x / 40) + 1] }' | ppmtoppm | ppmtoilbm -fixplanes 3 >"$pics/short.lbm" 2>/dev/null
for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  drive=$(fresh "$name-colours" PLAY.SXM)
  "$convert_prog" "$pics/bkg.png" "$drive/PLAY.SXM/PLAY.bkg" || fail "$name colours: background not made"
  "$convert_prog" "$pics/f1.png" "$drive/PLAY.SXM/PLAY1.pic" || fail "$name colours: frame 1 not made"
  cp "$pics/short.lbm" "$drive/PLAY.SXM/PLAY2.pic"
  { printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0\x02\0\0\x7f\xff'
    head -c 80 /dev/zero
    printf '1\0\0\0\0\0\0'
    printf '2\0\0\0\0\0\0'; } >"$drive/PLAY.SXM/PLAY.xsh"
  run "$name-colours" "$prog" "$drive" "wait 10
$cabinet
type PLAY
$load
$ok
frames 20
shot played.png"
  d="$tmp/$name-colours"
  [ "$(alerts "$d/log")" = "11" ] || fail "$name colours: alerts '$(alerts "$d/log")', not '11'"
  colour=$(pngtopnm "$d/played.png" | pnmcut 160 100 1 1 | pnmtoplainpnm | tail -n 1 | xargs)
  # The adapter's guns are 6 bits: about 224 32 32.
  awk -v c="$colour" 'BEGIN { split(c, v, " "); exit !(v[1] >= 216 && v[2] <= 40 && v[3] <= 40) }' ||
    fail "$name colours: the first frame's red shows as $colour"
done

echo "filing_faults: $failures failed"
[ "$failures" -eq 0 ]
