#!/usr/bin/env bash
# Files from anywhere, through the tools and the card: a playlist dressed as
# a video reads nothing it names (alone, in a folder, as the camera); a
# picture whose second header says another size is refused wherever the
# program's pictures are read; every refused file says why; interrupts
# leave nothing behind; FFmpeg's own lines stay off the terminal.
set -u
source "$(dirname "$0")/lib.bash"

bin="$(dirname "${progs[0]}")"
movie_tool="$bin/stopmo-movie"
convert_tool="$bin/stopmo-convert"
prog="${progs[0]}"
fixtures="${STOPMO_SOURCE_DIR:-$(dirname "$0")/../..}/tests/fixtures/ilbm"
refused="not a picture or video that can be imported"

# only FILE LINE: FILE holds exactly that one line.
only() { [ "$(cat "$1")" = "$2" ]; }

# --- a playlist named .mp4 reads nothing it names -----------------------------------
# It names a real video and a named pipe. A reader that opened the pipe
# would let the writer waiting on it through, which marks it.
priv="$tmp/private"
mkdir -p "$priv" "$tmp/out"
ffmpeg -loglevel error -f lavfi -i "testsrc=s=64x48:r=10" -t 0.5 -pix_fmt yuv420p -f mpegts "$priv/private.ts" ||
  fail "the private video was not made"
mkfifo "$priv/pipe.ts"
( exec 3>"$priv/pipe.ts"; touch "$tmp/pipe-opened" ) &
writer=$!
playlist="$tmp/clip.mp4"
printf '#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nfile:%s\n#EXTINF:1.0,\nfile:%s\n#EXTINF:1.0,\nprivate/private.ts\n#EXT-X-ENDLIST\n' \
  "$priv/pipe.ts" "$priv/private.ts" >"$playlist"

timeout 20 "$movie_tool" import "$playlist" "$tmp/out/CLIP.SXM" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fail "import of a playlist exited $rc, not 1"
only "$tmp/err" "stopmo-movie: $playlist: $refused (it is a playlist)" || fail "import of a playlist said: $(cat "$tmp/err")"
[ -z "$(ls "$tmp/out")" ] || fail "import of a playlist left $(ls "$tmp/out")"

mkdir -p "$tmp/folder"
cp "$playlist" "$tmp/folder/a.mp4"
ffmpeg -loglevel error -f lavfi -i "color=red:s=64x48" -frames:v 1 "$tmp/folder/b.png" || fail "the picture was not made"
timeout 20 "$movie_tool" import "$tmp/folder" "$tmp/out/FOLD.SXM" >/dev/null 2>"$tmp/err" ||
  fail "import of a folder holding a playlist: $(cat "$tmp/err")"
only "$tmp/err" "stopmo-movie: passed over $tmp/folder/a.mp4: $refused (it is a playlist)" ||
  fail "the playlist in a folder is not passed over with its reason: $(cat "$tmp/err")"
"$movie_tool" check "$tmp/out/FOLD.SXM" >"$tmp/said" && grep -qx 'entries: 1 (0 blank)' "$tmp/said" ||
  fail "the folder's one picture is not the movie: $(cat "$tmp/said")"

# As the camera, alone and in a camera folder: the card has no signal and
# says why (a look for the card, its alert's OK, out through the door).
mkdir -p "$tmp/camfolder"
cp "$playlist" "$tmp/camfolder/a.mp4"
script=$(printf 'wait 10\nclick 274 35\nwait 10\nclick 162 187\nwait 6\nclick 280 90\nwait 4\nclick 191 124\nwait 10')
while IFS='@' read -r cam why; do
  run camera "$prog" "$(fresh camera)" "$script" --camera "$cam"
  [ "$rc" -eq 0 ] || fail "--camera $cam: status $rc: $(head -c 300 "$tmp/camera/err")"
  grep -qx 'alert 4' "$tmp/camera/log" || fail "--camera $cam: the card is not refused"
  only "$tmp/camera/err" "stopmo: no video signal: $why" || fail "--camera $cam said: $(cat "$tmp/camera/err")"
done <<CASES
$playlist@$playlist: $refused (it is a playlist)
$tmp/camfolder@$tmp/camfolder: no picture in it can be shown ($tmp/camfolder/a.mp4: $refused (it is a playlist))
CASES

[ -e "$tmp/pipe-opened" ] && fail "a file the playlist names was opened"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null

# --- a second header that says another size ------------------------------------------
# The first header says 320 x 200, the one before the body 65535 x 65535.
second="$fixtures/second_header.pic"
"$convert_tool" "$second" "$tmp/second.png" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fail "stopmo-convert of a second header exited $rc, not 1"
only "$tmp/err" "stopmo-convert: $second: Picture has wrong size." || fail "stopmo-convert said: $(cat "$tmp/err")"
[ -e "$tmp/second.png" ] && fail "stopmo-convert wrote a PNG of a second header"

d=$(fresh second)
"$movie_tool" import "$tmp/folder/b.png" "$d/TWO.SXM" >/dev/null 2>&1 || fail "the movie was not made"
cp "$second" "$d/TWO.SXM/TWO1.PIC"
"$movie_tool" check "$d/TWO.SXM" >"$tmp/said"
rc=$?
[ "$rc" -eq 1 ] || fail "check of a second header exited $rc, not 1"
grep -qxF "wrong size: TWO1.PIC: Picture has wrong size." "$tmp/said" || fail "check said: $(cat "$tmp/said")"
run second "$prog" "$d" "$cabinet
type two
$load"
grep -qx 'alert 11' "$tmp/second/log" || fail "the program loads a frame with a second header: $(grep alert "$tmp/second/log")"

# --- every refused --background says why -----------------------------------------------
ffmpeg -loglevel error -f lavfi -i "testsrc=s=64x48:r=5" -t 1 "$tmp/whole.gif" || fail "the GIF was not made"
head -c 300 "$tmp/whole.gif" >"$tmp/cut.gif"
python3 - "$tmp/big.png" <<'EOF'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = zlib.compress(b'\0' * 60001 * 2)
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 60000, 60000, 8, 0, 0, 0, 0)) +
            chunk(b'IDAT', rows) + chunk(b'IEND', b''))
EOF
while IFS='@' read -r file why; do
  "$movie_tool" import "$tmp/folder/b.png" "$tmp/out/BKG.SXM" --background "$tmp/$file" >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "--background $file exited $rc, not 1"
  only "$tmp/err" "stopmo-movie: $tmp/$file: $why" || fail "--background $file said: $(cat "$tmp/err")"
  [ -e "$tmp/out/BKG.SXM" ] && fail "--background $file made a movie"
done <<'CASES'
cut.gif@damaged: no picture in it could be decoded
big.png@Picture too large (60000 x 60000 pixels; at most 10000 a side).
clip.mp4@not a picture or video that can be imported (it is a playlist)
CASES

# --- interrupts, two in a row, leave nothing ---------------------------------------------
# The signals come as soon as the temporary output is there: for the import
# that is the save, half a second for 499 frames.
ffmpeg -loglevel error -f lavfi -i "testsrc=s=320x200:r=50" -t 10 -pix_fmt yuv420p "$tmp/long.mp4" ||
  fail "the long video was not made"
mkdir -p "$tmp/stop"
"$movie_tool" import "$tmp/long.mp4" "$tmp/LONG.SXM" >/dev/null 2>&1 || fail "the long movie was not made"
for what in import export; do
  set -- import "$tmp/long.mp4" "$tmp/stop/A.SXM"
  [ "$what" = export ] && set -- export "$tmp/LONG.SXM" "$tmp/stop/a.mp4"
  "$movie_tool" "$@" >/dev/null 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 2000); do [ -n "$(ls "$tmp/stop")" ] && break; sleep 0.01; done
  kill -TERM "$pid"
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 143 ] || fail "$what ended by two signals exited $rc, not 143"
  grep -q "interrupted; nothing was written" "$tmp/err" || fail "$what ended by two signals said: $(cat "$tmp/err")"
  [ -z "$(ls "$tmp/stop")" ] || fail "$what ended by two signals left $(ls "$tmp/stop")"
  rm -rf "${tmp:?}/stop/"*
done

# --- the rough edges ---------------------------------------------------------------------
# More pictures in a folder than the movie takes: said, as for a video.
mkdir -p "$tmp/three"
for c in red green blue; do ffmpeg -loglevel error -f lavfi -i "color=$c:s=64x48" -frames:v 1 "$tmp/three/$c.png"; done
"$movie_tool" import "$tmp/three" "$tmp/out/MAX.SXM" --max 2 >/dev/null 2>"$tmp/err" || fail "import --max 2: $(cat "$tmp/err")"
only "$tmp/err" "stopmo-movie: only the first 2 pictures are taken" || fail "a folder cut by --max said: $(cat "$tmp/err")"

# A PNG cut short, and one whose pixels index past its palette: both tools
# refuse them for the same fault.
head -c 100 "$tmp/three/red.png" >"$tmp/cut.png"
python3 - "$tmp/past.png" <<'EOF'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = zlib.compress(b''.join(b'\0' + bytes([0, 1, 5, 1]) for _ in range(4)))
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 4, 8, 3, 0, 0, 0)) +
            chunk(b'PLTE', b'\xff\0\0\0\xff\0') + chunk(b'IDAT', rows) + chunk(b'IEND', b''))
EOF
while IFS='@' read -r file why; do
  "$movie_tool" import "$tmp/$file" "$tmp/out/EDGE.SXM" >/dev/null 2>"$tmp/err"
  only "$tmp/err" "stopmo-movie: $tmp/$file: $why" || fail "import of $file said: $(cat "$tmp/err")"
  "$convert_tool" "$tmp/$file" "$tmp/out/edge.pic" 2>"$tmp/err"
  only "$tmp/err" "stopmo-convert: $tmp/$file: $why" || fail "stopmo-convert of $file said: $(cat "$tmp/err")"
  [ -z "$(ls "$tmp/out" | grep -i edge)" ] || fail "$file made $(ls "$tmp/out" | grep -i edge)"
done <<'CASES'
cut.png@Bad PNG file (cut short).
past.png@Bad PNG file (index past the palette).
CASES

# FFmpeg's decoders have their say about a damaged photo and a damaged
# video; on the terminal only our own lines.
mkdir -p "$tmp/damaged"
ffmpeg -loglevel error -f lavfi -i "testsrc=s=320x200" -frames:v 1 "$tmp/whole.jpg"
head -c 3000 "$tmp/whole.jpg" >"$tmp/damaged/a.jpg"
cp "$tmp/folder/b.png" "$tmp/damaged/b.png"
head -c 20000 "$tmp/long.mp4" >"$tmp/cut.mp4"
for source in "$tmp/damaged" "$tmp/cut.mp4"; do
  rm -rf "$tmp/out/DMG.SXM"
  "$movie_tool" import "$source" "$tmp/out/DMG.SXM" >/dev/null 2>"$tmp/err"
  grep -v '^stopmo-movie: ' "$tmp/err" && fail "import of $source let other lines through"
done

echo "outside_files: $failures failed"
[ "$failures" -eq 0 ]
