#!/usr/bin/env bash
# Renders every interface picture and a mock of the main screen to PNG, for
# looking at them: preview.sh BUILD_DIR [OUT_DIR, default /tmp/pictures].
set -euo pipefail
build=${1:?usage: preview.sh BUILD_DIR [OUT_DIR]}
out=${2:-/tmp/pictures}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
cmake --build "$build" --target make_pictures >/dev/null
"$build/assets/pictures/make_pictures" --preview "$out" "$here/../font/cp437_8x8.txt" $(ls "$here"/*.txt | grep -v /CMakeLists.txt)
for f in "$out"/*.ppm; do
  pnmtopng "$f" > "${f%.ppm}.png" && rm "$f"
done
echo "previews in $out"
