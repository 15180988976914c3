#!/usr/bin/env bash
# stopmo-movie through whole runs: the exported PNG pictures are what the
# player shows, pass for pass, when it plays the movie; pictures and a video
# imported as movies pass the check and load in the program with every
# exposure; the check names each kind of damage with the program's texts;
# failed exports leave nothing behind.
set -u
source "$(dirname "$0")/lib.bash"

bin="$(dirname "${progs[0]}")"
movie_tool="$bin/stopmo-movie"
convert_tool="$bin/stopmo-convert"
prog="${progs[0]}"

# --- the tests' own movie ------------------------------------------------------
# Frame i: a red box with a yellow sun, further right each frame, over a sky
# and ground (frame colour 0 lets the background through).
gen="$tmp/gen"
mkdir -p "$gen"
ppmmake rgb:40/80/e0 320 140 >"$gen/sky.ppm"
ppmmake rgb:20/a0/20 320 60 >"$gen/ground.ppm"
pnmcat -tb "$gen/sky.ppm" "$gen/ground.ppm" | pnmtopng >"$gen/bkg.png"
ppmmake rgb:e0/20/20 40 60 >"$gen/box.ppm"
ppmmake rgb:ff/ff/00 20 20 >"$gen/sun.ppm"
for i in 1 2 3 4; do
  ppmmake rgb:00/00/00 320 200 | pnmpaste "$gen/box.ppm" $((20 + 70 * (i - 1))) 110 |
    pnmpaste "$gen/sun.ppm" $((30 + 70 * (i - 1))) 90 | pnmtopng >"$gen/f$i.png"
done
# sheet FILE KNOB ENTRIES...: an exposure sheet at that speed slider position.
sheet() {
  local file=$1 knob=$2
  shift 2
  { printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0'
    printf "\\x$(printf %02x $#)\\0\\0\\x$(printf %02x $((knob >> 8)))\\x$(printf %02x $((knob & 255)))"
    head -c 80 /dev/zero
    for e in "$@"; do printf '%s\0\0\0\0\0\0' "$e"; done; } >"$file"
}
# movie DIR NAME KNOB ENTRIES...: the movie folder DIR/NAME.SXM of those frames.
movie() {
  local dir=$1 name=$2 knob=$3
  shift 3
  mkdir -p "$dir/$name.SXM"
  for i in 1 2 3 4; do "$convert_tool" "$gen/f$i.png" "$dir/$name.SXM/$name$i.PIC" || fail "frame $i not made"; done
  "$convert_tool" "$gen/bkg.png" "$dir/$name.SXM/$name.BKG" || fail "background not made"
  sheet "$dir/$name.SXM/$name.XSH" "$knob" "$@"
}
# same A B: two pictures show the same pixels.
same() { cmp -s <(pngtopnm "$1") <(pngtopnm "$2"); }
# loads DRIVE NAME: the program loads the movie NAME from the drive's root;
# the log is left in DRIVE.log.
loads() {
  cp "$title" "$1/STPXT.PIC"
  printf 'wait 10\nclick 200 85\nwait 10\ntype %s\nclick 180 146\nwait 10\n' "$2" >"$1.txt"
  (cd "$1" && "$prog" --headless --timeout 20 --drive "C=$1" --script "$1.txt" --log "$1.log" >/dev/null 2>&1 </dev/null)
}

# --- the exported pictures are what the player shows, pass for pass ---------------
# At a quarter speed (slider 8192) each exposure stands for four passes; the
# third is blank and shows the background alone.
drive="$tmp/play"
movie "$drive" PLAY 8192 1 2 0 3 4
"$movie_tool" export "$drive/PLAY.SXM" "$tmp/exported/" 2>"$tmp/err" || fail "export to PNG: $(cat "$tmp/err")"
[ "$(ls "$tmp/exported" | tr '\n' ' ')" = "001.png 002.png 003.png 004.png 005.png " ] ||
  fail "not one PNG per exposure: $(ls "$tmp/exported" | tr '\n' ' ')"
# Into a folder that is not there yet: it is made, with the one above it,
# and holds every picture and nothing else.
"$movie_tool" export "$drive/PLAY.SXM" "$tmp/new/frames/" 2>"$tmp/err" || fail "export into new/frames/: $(cat "$tmp/err")"
[ "$(ls -A "$tmp/new")" = frames ] || fail "export into new/frames/ left $(ls -A "$tmp/new" | tr '\n' ' ')"
for f in 001 002 003 004 005; do
  cmp -s "$tmp/exported/$f.png" "$tmp/new/frames/$f.png" || fail "export into new/frames/: $f.png is not the exposure"
done
[ "$(ls -A "$tmp/new/frames" | wc -l)" -eq 5 ] || fail "export into new/frames/: $(ls -A "$tmp/new/frames" | tr '\n' ' ')"
# The load plays the movie once; then looped play, the frames brought in
# front by a key, and a shot at every display refresh.
{
  printf 'wait 10\nclick 200 85\nwait 10\ntype play\nclick 180 146\nwait 10\nframes 60\n'
  printf 'click 212 178\nkey a\n'
  for i in $(seq 10 59); do printf 'shot s%02d.png\nframes 1\n' "$i"; done
} >"$tmp/play.txt"
cp "$title" "$drive/STPXT.PIC"
(cd "$drive" && "$prog" --headless --timeout 20 --drive "C=$drive" --script "$tmp/play.txt" --log log >/dev/null 2>&1 </dev/null)
shown=""
for i in $(seq 10 59); do
  e=none
  for f in 1 2 3 4 5; do same "$drive/s$i.png" "$tmp/exported/00$f.png" && e=$f; done
  shown="$shown$e "
done
# Runs of four passes, exposure after exposure and round again; the first
# and last run may be cut by the shots' start and end.
runs=$(echo "$shown" | awk '{ for (i = 1; i <= NF; i++) { if ($i != last) { if (n) printf "%s:%d ", last, n; last = $i; n = 0 } n++ }
                              printf "%s:%d", last, n }')
echo "$runs" | awk '{ for (i = 2; i < NF; i++) { split($i, r, ":"); split($(i - 1), p, ":")
                        if (r[2] != 4 || r[1] != p[1] % 5 + 1) exit 1 } exit NF < 8 }' ||
  fail "the player's passes do not show the exported pictures four at a time: $shown"

# A blank exposure shows the background alone.
movie "$tmp/blank" BLANK 32767 1 0 2
"$movie_tool" export "$tmp/blank/BLANK.SXM" "$tmp/blank/shot.png" 2>"$tmp/err" || fail "export with a blank: $(cat "$tmp/err")"
"$convert_tool" "$tmp/blank/BLANK.SXM/BLANK.BKG" "$tmp/blank/bkg.png"
same "$tmp/blank/shot002.png" "$tmp/blank/bkg.png" || fail "a blank exposure does not show the background"
same "$tmp/blank/shot001.png" "$tmp/exported/001.png" || fail "exposure 1 differs between two exports"
"$movie_tool" check "$tmp/blank/BLANK.SXM" >"$tmp/said" || fail "a blank exposure fails the check: $(cat "$tmp/said")"
grep -qx 'entries: 3 (1 blank)' "$tmp/said" || fail "the check miscounts: $(cat "$tmp/said")"

# --- imports pass the check and load in the program with every exposure ------------
mkdir -p "$tmp/pictures" "$tmp/imp"
for i in 1 2 3 4; do cp "$gen/f$i.png" "$tmp/pictures/p$i.png"; done
echo "no picture" >"$tmp/pictures/readme.txt"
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

# --- the check names each kind of damage -----------------------------------------
# name damage expected-line
while IFS='@' read -r name damage want; do
  d="$tmp/damage"
  rm -rf "$d"
  movie "$d" "$name" 32767 1 2 3 4
  (cd "$d/$name.SXM" && eval "$damage")
  "$movie_tool" check "$d/$name.SXM" >"$tmp/said" 2>&1
  rc=$?
  case "$want" in unused:* | "result: the program loads"*) ok=0 ;; *) ok=1 ;; esac
  [ "$rc" -eq "$ok" ] || fail "$name: check exited $rc, not $ok"
  grep -qxF -- "$want" "$tmp/said" || fail "$name: '$want' not in: $(cat "$tmp/said")"
done <<'CASES'
MISS@rm MISS3.PIC@missing: MISS3.PIC: Picture not found.
CUT@head -c 300 CUT2.PIC >x && mv x CUT2.PIC@damaged: CUT2.PIC: Bad IFF file.
NOBKG@rm NOBKG.BKG@missing: NOBKG.BKG: Picture not found.
SIZE@pngtopnm ../../gen/f1.png | pamcut -width 200 | ppmtoilbm -fixplanes 3 >SIZE4.PIC 2>/dev/null@wrong size: SIZE4.PIC: Picture has wrong size.
PLANES@pngtopnm ../../gen/f1.png | ppmtoilbm -fixplanes 4 >PLANES1.PIC 2>/dev/null@wrong colours: PLANES1.PIC: Picture has wrong number of colors.
HEAD@printf 'stopix_cam  AMIGA_PC' | dd of=HEAD.XSH conv=notrunc 2>/dev/null@damaged: HEAD.XSH: Not an STPX file. (0 entries could be read)
SHORT@head -c 130 SHORT.XSH >x && mv x SHORT.XSH@damaged: SHORT.XSH: Not an STPX file. (2 entries could be read)
NOXSH@rm NOXSH.XSH@missing: NOXSH.XSH: File not found.
EXTRA@cp EXTRA1.PIC EXTRA9.PIC@unused: EXTRA9.PIC: no entry shows frame 9
EMPTY@sheet EMPTY.XSH 32767@result: the program loads the movie whole: its background, no exposures
BARE@sheet BARE.XSH 32767 && rm BARE.BKG@missing: BARE.BKG: Picture not found.
CASES

# --- failed exports leave nothing behind ---------------------------------------------
mkdir -p "$tmp/outdir"
movie "$tmp/bad" BAD 32767 1 2 3 4
rm "$tmp/bad/BAD.SXM/BAD2.PIC"
for out in a.gif a.mp4 frames/ a.png new/frames/ new/a.png; do
  "$movie_tool" export "$tmp/bad/BAD.SXM" "$tmp/outdir/$out" >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "export of a damaged movie to $out exited $rc, not 1"
  grep -q "BAD2.PIC: Picture not found." "$tmp/err" || fail "export to $out did not say why: $(cat "$tmp/err")"
  [ -z "$(ls "$tmp/outdir")" ] || fail "export to $out left $(ls "$tmp/outdir" | tr '\n' ' ')"
done

# A write that fails on the way (here: a file size limit) says why and
# leaves no part of the output, nor of the temporary files.
for out in a.gif a.mp4 frames/ new/frames/ A.SXM; do
  set -- export "$drive/PLAY.SXM" "$tmp/outdir/$out" --scale 8
  [ "$out" = A.SXM ] && set -- import "$tmp/pictures" "$tmp/outdir/$out"
  what=$1
  ( ulimit -f 1; trap '' XFSZ; exec "$movie_tool" "$@" ) >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$what to $out past the size limit exited $rc, not 1"
  grep -q "File too large\|Error while saving file" "$tmp/err" || fail "$what to $out did not say why: $(cat "$tmp/err")"
  [ -z "$(ls "$tmp/outdir")" ] || fail "$what to $out left $(ls "$tmp/outdir" | tr '\n' ' ')"
done

# An export ended by a signal on the way (a Ctrl-C, a closed terminal)
# leaves nothing either, and the tool ends by that signal. The export is
# long (240 exposures eight times the size), the signal comes as soon as
# its temporary output is there.
movie "$tmp/long" LONG 32767 $(for i in $(seq 60); do printf '1 2 3 4 '; done)
for out in a.mp4 frames/; do
  "$movie_tool" export "$tmp/long/LONG.SXM" "$tmp/outdir/$out" --scale 8 >/dev/null 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 400); do [ -n "$(ls "$tmp/outdir")$(ls "$tmp/outdir/frames" 2>/dev/null)" ] && break; sleep 0.05; done
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 143 ] || fail "export to $out ended by a signal exited $rc, not 143"
  grep -q "interrupted" "$tmp/err" || fail "export to $out ended by a signal did not say so: $(cat "$tmp/err")"
  rmdir "$tmp/outdir/frames" 2>/dev/null
  [ -z "$(ls "$tmp/outdir")" ] || fail "export to $out ended by a signal left $(ls "$tmp/outdir" | tr '\n' ' ')"
  rm -rf "${tmp:?}/outdir/"*
done

# --- the command line -----------------------------------------------------------------
for cmd in "" export import check; do
  "$movie_tool" $cmd --help >"$tmp/said" 2>&1 && grep -q "Usage: stopmo-movie" "$tmp/said" || fail "$cmd --help"
  "$movie_tool" $cmd --version >"$tmp/said" 2>&1 && grep -q "^stopmo-movie [0-9]" "$tmp/said" || fail "$cmd --version"
done
while read -r args; do
  # shellcheck disable=SC2086
  "$movie_tool" $args >/dev/null 2>&1
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
done <<CASES
bogus
export $drive/PLAY.SXM $tmp/outdir/a.avi
export $drive/PLAY.SXM $tmp/outdir/a.gif --fps 12 --speed 1
export $drive/PLAY.SXM $tmp/outdir/a.gif --scale 0
export $drive/PLAY.SXM $tmp/outdir/a.mp4 --once
export $drive/PLAY.SXM
import $tmp/pictures $tmp/outdir/SEVENCH.SXM
import $tmp/pictures $tmp/outdir/A.B.SXM
import $tmp/pictures $tmp/outdir/a.gif
import $tmp/pictures $tmp/outdir/A.SXM --max 500
check
CASES

echo "movie_tool: $failures failed"
[ "$failures" -eq 0 ]
