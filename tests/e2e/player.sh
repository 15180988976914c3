#!/usr/bin/env bash
# The player through both programs: a movie of four frames loaded from the
# filing cabinet plays once at once and stops on its last exposure; the
# panel's face toggle, a faster notch and a key that brings the frames in
# front; the exit gives the main screen back with the last exposure selected.
set -u
source "$(dirname "$0")/lib.bash"

convert_prog="$(dirname "${progs[0]}")/stopmo-convert"
# is SHOT X Y R G B: pixel (x, y) has about that colour (the adapter's
# colours are 6-bit, so allow a little either way).
is() {
  pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 |
    awk -v r="$4" -v g="$5" -v b="$6" 'function near(a, c) { return a - c <= 8 && c - a <= 8 }
      { exit !(near($1, r) && near($2, g) && near($3, b)) }'
}
red="224 32 32" green="32 160 32" black="0 0 0"

# Frame i: a red box with a yellow sun, further right each frame, over the
# background's sky and ground (lib.bash's sky_movie).
movie="$tmp/movie"
sky_movie "$movie"
# The sheet: four entries, 1 to 4, at full speed.
sheet() {
  printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0\x04\0\0\x7f\xff'
  head -c 80 /dev/zero
  for i in 1 2 3 4; do printf '%s\0\0\0\0\0\0' "$i"; done
}

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  drive="$tmp/c-$name"
  d="$tmp/$name"
  mkdir -p "$drive/PLAY.SXM" "$d"
  cp "$title" "$drive/STPXT.PIC"
  for i in 1 2 3 4; do "$convert_prog" "$movie/f$i.png" "$drive/PLAY.SXM/PLAY$i.pic" || fail "$name: frame $i not made"; done
  "$convert_prog" "$movie/bkg.png" "$drive/PLAY.SXM/PLAY.bkg" || fail "$name: background not made"
  sheet >"$drive/PLAY.SXM/PLAY.xsh"
  # Panel rows count from the strip's top once the pointer is in it.
  printf '%s\n' "wait 10
click 200 85
wait 10
type play
click 180 146
wait 10
frames 20
shot played.png
move 20 180
click 20 20
wait 4
shot speedface.png
click 269 22
wait 4
click 20 20
wait 4
shot transport.png
key a
wait 4
shot frames.png
key a
wait 4
click 299 21
wait 10
move 50 50
wait 4
shot main.png
click 280 90
wait 4
click 191 124
wait 10" >"$d/script.txt"
  (cd "$d" && "$prog" --headless --timeout 20 --drive "C=$drive" --script script.txt --log log >out 2>err </dev/null)
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$name: the log does not end with exit 0"
  grep -q 'open C:\\PLAY.SXM\\PLAY4.PIC read ok' "$d/log" || fail "$name: the last frame was not read"
  # Played once to the end: the last frame's box stands on the right, over
  # the background's ground.
  is "$d/played.png" 240 130 $red || fail "$name: the last exposure is not on show"
  is "$d/played.png" 30 150 $green || fail "$name: the background does not show round the frame"
  # (181, 169) lies on the speed slider's outline, and inside the fast
  # forward button of the transport face.
  is "$d/played.png" 181 169 $black || fail "$name: the transport face is not up"
  is "$d/speedface.png" 181 169 $red || fail "$name: the face toggle did not bring the speed face"
  is "$d/speedface.png" 240 130 $red || fail "$name: the face toggle stopped the picture"
  is "$d/transport.png" 181 169 $black || fail "$name: the transport face did not come back"
  is "$d/frames.png" 30 190 $green || fail "$name: a key did not bring the frames in front of the panel"
  cmp -s "$d/played.png" "$d/main.png" && fail "$name: the main screen did not come back"
done

echo "player: $failures failed"
[ "$failures" -eq 0 ]
