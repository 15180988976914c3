#!/usr/bin/env bash
# stopmo-movie through whole runs: pictures and a video imported as movies
# pass the check and load in the program with every exposure.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/movie_tool_lib.bash"

# --- imports pass the check and load in the program with every exposure ------------
"$movie_tool" export "$drive/PLAY.SXM" "$tmp/clip.mp4" --fps 12 2>"$tmp/err" || fail "export to MP4: $(cat "$tmp/err")"
# source name exposures rate-line
while read -r source name count rate; do
  "$movie_tool" import "$source" "$tmp/imp/$name.SXM" >/dev/null 2>"$tmp/err" || { fail "import $source: $(cat "$tmp/err")"; continue; }
  [ "$name" = PICS ] && ! grep -q "passed over .*readme.txt" "$tmp/err" && fail "a file that is no picture is not passed over"
  "$movie_tool" check "$tmp/imp/$name.SXM" >"$tmp/said" || fail "import of $source fails the check: $(cat "$tmp/said")"
  grep -qx "entries: $count (0 blank)" "$tmp/said" || fail "import of $source: not $count entries: $(cat "$tmp/said")"
  grep -q ", $rate a second$" "$tmp/said" || fail "import of $source: not $rate exposures a second: $(cat "$tmp/said")"
  loads "$tmp/imp" "$name"
  reads=$(grep -c "^open C:\\\\$name.SXM\\\\$name[0-9]*.PIC read ok" "$tmp/imp.log")
  [ "$reads" -eq "$((2 * count))" ] || fail "the program read $reads frame pictures of $name, not twice $count"
  grep -q '^alert' "$tmp/imp.log" && fail "loading $name shows an alert: $(grep '^alert' "$tmp/imp.log" | head -1)"
done <<CASES
$tmp/pictures PICS 4 12.0
$tmp/clip.mp4 CLIP 5 12.0
CASES
"$movie_tool" import "$tmp/pictures" "$tmp/imp/PICS.SXM" >/dev/null 2>&1 && fail "import over an existing movie"

# Pictures come in as they are seen: stored turned, a phone's video (a
# display matrix beside the stream) and a photo (its orientation code)
# come in upright; the stored picture is white on the left, black on the
# right.
up="$tmp/upright"
mkdir -p "$up/photo"
pnmcat -lr <(ppmmake rgb:ff/ff/ff 160 160) <(ppmmake rgb:00/00/00 160 160) | pnmtopng >"$up/stored.png"
ffmpeg -loglevel error -loop 1 -i "$up/stored.png" -t 0.2 -r 10 -pix_fmt yuv420p "$up/flat.mp4" &&
  ffmpeg -loglevel error -i "$up/flat.mp4" -c copy -metadata:s:v:0 rotate=90 "$up/phone.mp4" ||
  fail "the turned video was not made"
ffmpeg -loglevel error -i "$up/stored.png" -q:v 2 "$up/flat.jpg" || fail "the photo was not made"
# And a video of pixels twice as wide as high: 200 x 200 white stored, a
# picture seen twice as wide (bars above and below).
ffmpeg -loglevel error -f lavfi -i "color=white:s=200x200:r=10,setsar=2" -t 0.2 -pix_fmt yuv420p "$up/wide.mp4" ||
  fail "the wide-pixel video was not made"
# A width the picture converter's fast paths do not divide (202 x 202 white).
ffmpeg -loglevel error -f lavfi -i "color=white:s=202x202:r=10" -t 0.2 -pix_fmt yuv420p "$up/odd.mp4" ||
  fail "the odd-width video was not made"
# An Exif segment right after the start marker: orientation 6, the
# picture turned a quarter clockwise to be seen.
{ head -c 2 "$up/flat.jpg"
  printf '\xff\xe1\x00\x22Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0'
  tail -c +3 "$up/flat.jpg"; } >"$up/photo/turned.jpg"
# pixel PNG X Y: the red of that pixel.
pixel() { pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 | awk '{ print $1 }'; }
# source name white-at-x,y black-at-x,y (upright, the turned pictures are
# 100 wide in the middle of the screen)
while read -r source name white black; do
  "$movie_tool" import "$up/$source" "$up/$name.SXM" >/dev/null 2>"$tmp/err" &&
    "$movie_tool" export "$up/$name.SXM" "$up/$name/" 2>>"$tmp/err" || { fail "import of $source: $(cat "$tmp/err")"; continue; }
  [ "$(pixel "$up/$name/001.png" ${white/,/ })" -ge 200 ] && [ "$(pixel "$up/$name/001.png" ${black/,/ })" -le 50 ] ||
    fail "$source does not come in as seen: white at $white is $(pixel "$up/$name/001.png" ${white/,/ }), black at $black is $(pixel "$up/$name/001.png" ${black/,/ })"
done <<CASES
phone.mp4 PHONE 160,190 160,10
photo PHOTO 160,10 160,190
wide.mp4 WIDE 10,100 160,10
odd.mp4 ODD 160,100 10,100
CASES

[ "$failures" -eq 0 ]
