#!/usr/bin/env bash
# stopmo-movie through whole runs: the exported PNG pictures are what the
# player shows, pass for pass, when it plays the movie.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/movie_tool_lib.bash"

# --- the exported pictures are what the player shows, pass for pass ---------------
# At a quarter speed (slider 8192) each exposure stands for four passes; the
# third is blank and shows the background alone.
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

[ "$failures" -eq 0 ]
