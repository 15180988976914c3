#!/usr/bin/env bash
# The pointer never writes into a picture. The paint editor entered each way
# (the brush on the background, the pencil on a frame, on a new frame at the
# end of the sheet, on a blank entry), the pointer swept over the whole
# picture: the picture is the same before and after the sweep, and the movie
# saved afterwards holds the background and frames it had, the new frame
# blank. (No run may leave a fault line in its log: lib.bash checks that.)
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"

# Frame i: boxes in every colour at places of its own; the background a
# gradient, so a block of anything else shows.
make_movie() {
  local folder="$1/SWEEP.SXM" i
  mkdir -p "$folder"
  for i in 1 2; do
    picture "$folder/SWEEP$i.pic" "1 $((20 * i)) 10 $((20 * i + 60)) 60  2 150 $((30 * i)) 230 $((30 * i + 40))  3 200 100 300 150  4 180 20 199 38  5 0 0 15 15"
  done
  pgmramp -lr 320 200 | pgmtoppm rgb:20/40/f0 | pnmtopng >"$tmp/bkg.png"
  "$convert_prog" "$tmp/bkg.png" "$folder/SWEEP.bkg" || fail "background not made"
  sheet 1 0 2 >"$folder/SWEEP.xsh"
}
# The pixels of a saved picture, as a PNM, in $tmp/NAME.pnm.
pixels() { "$convert_prog" "$1" "$tmp/$2.png" >/dev/null && pngtopnm "$tmp/$2.png" >"$tmp/$2.pnm"; }
# The same pixels in both pictures.
same_pixels() { pixels "$1" a && pixels "$2" b && cmp -s "$tmp/a.pnm" "$tmp/b.pnm"; }
# One colour everywhere.
blank() { pixels "$1" c && [ "$(pnmtoplainpnm "$tmp/c.pnm" | tail -n +4 | tr -s ' \n' '\n' | grep . | paste - - - | sort -u | wc -l)" = 1 ]; }

# Over the picture row by row, to and fro, then through the spot where the
# entry's click left the pointer.
sweep=$(for y in $(seq 0 8 152); do
  xs=$(seq 0 12 319)
  [ $((y / 8 % 2)) = 1 ] && xs=$(seq 319 -12 0)
  for x in $xs; do printf 'move %s %s\nwait 1\n' "$x" "$y"; done
done
printf 'move 198 29\nwait 2\nmove 126 36\nwait 2\nmove 60 100\nwait 2\n')

# A blank entry is opened with the brush and switched to its frame: a
# click in the list edits the entry, and an empty entry keeps the buttons.
to_frame="$(pc 186 168)
wait 4"
prog=${progs[0]}
# LABEL ROW ENTER: the editor opened on the list's row ROW with ENTER.
for entry in "brush 0 $brush" "existing 0 $pencil" "new 3 $pencil" "blank 1 $brush
$to_frame"; do
  read -r label r _ <<<"$entry"
  enter=${entry#"$label $r "}
  fresh_drive "$label"
  make_movie "$drive"
  cp -r "$drive/SWEEP.SXM" "$tmp/$label-original"
  run "$label" "$prog" "$drive" "$(opened SWEEP)
$(row "$r")
$enter
$(shot_parked before.png)
$sweep
$(shot_parked after.png)
$leave_editor
$save_and_quit"
  ended "$label"
  same_picture "$d/before.png" "$d/after.png" ||
    fail "$label: the sweep changed the picture ($(diffbox "$d/before.png" "$d/after.png"))"
  saved="$drive/SWEEP.SXM"
  same_pixels "$(has "$saved" SWEEP.BKG)" "$tmp/$label-original/SWEEP.bkg" || fail "$label: the saved background differs"
  for i in 1 2; do
    same_pixels "$(has "$saved" "SWEEP$i.PIC")" "$tmp/$label-original/SWEEP$i.pic" || fail "$label: saved frame $i differs"
  done
  if [ "$label" = new ] || [ "$label" = blank ]; then
    new=$(has "$saved" SWEEP3.PIC) || fail "$label: no new frame saved"
    [ -n "$new" ] && { blank "$new" || fail "$label: the new frame is not blank"; }
  fi
done
[ "$failures" -eq 0 ] && echo "ok" || exit 1
