#!/usr/bin/env bash
# stopmo-movie against the ffmpeg command: a movie of 499 exposures (each
# its own frame) exported to MP4 and to GIF, and the same PNG pictures
# encoded by ffmpeg with the same encoder settings; then the 499 pictures
# imported as a movie. Prints seconds (best of three) and the ratios.
#
#   bash bench/movie_tool.sh [BUILD-FOLDER]
set -eu
build=$(cd "${1:-build}" && pwd)
tool="$build/stopmo-movie"
command -v ffmpeg >/dev/null || { echo "no ffmpeg command: bash scripts/setup.sh" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# 499 pictures of a scene that walks over a striped scene, made as a video by
# ffmpeg's own test source and cut into PNGs.
mkdir in
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=320x200:rate=12:duration=41.59" -frames:v 499 in/%03d.png
"$tool" import in BENCH.SXM >/dev/null

# best COMMAND...: "wall cpu" seconds of the fastest of three runs (the
# processor time counts the encoders' threads; on a busy machine it is the
# steadier of the two).
best() {
  local b="1e9 0" t
  for _ in 1 2 3; do
    rm -rf IMP.SXM
    t=$( { TIMEFORMAT='%R %U'; time "$@" >/dev/null 2>&1; } 2>&1 )
    b=$(echo "$t $b" | awk '{ print ($1 < $3 ? $1 " " $2 : $3 " " $4) }')
  done
  echo "$b"
}

# The pictures the exports show, twice the size as the MP4 is, and at the
# program's own size for the GIF.
"$tool" export BENCH.SXM big/ --scale 2
"$tool" export BENCH.SXM small/

# Both at 70 pictures a second, as the player shows a movie at speed 1.
mp4=$(best "$tool" export BENCH.SXM out.mp4 --speed 1)
ff_mp4=$(best ffmpeg -y -loglevel error -framerate 70 -i big/%03d.png -c:v libx264 -preset medium -crf 18 \
  -tune animation -pix_fmt yuv420p -movflags +faststart ff.mp4)
gif=$(best "$tool" export BENCH.SXM out.gif --speed 0.25)
ff_gif=$(best ffmpeg -y -loglevel error -framerate 17.5 -i small/%03d.png -c:v gif ff.gif)
import=$(best "$tool" import in IMP.SXM)

line() {
  echo "$2 ${3:-}" | awk -v what="$1" '{ printf "%-30s %6.2f s (cpu %6.2f s)", what, $1, $2
    if (NF == 4) printf "   ffmpeg on the PNGs %6.2f s (cpu %6.2f s)   ratio %.2f (cpu %.2f)", $3, $4, $1 / $3, $2 / $4
    printf "\n" }'
}
line "export 499 exposures to MP4" "$mp4" "$ff_mp4"
line "export 499 exposures to GIF" "$gif" "$ff_gif"
line "import 499 pictures" "$import"
