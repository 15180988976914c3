#!/usr/bin/env bash
# Driver files that no card's driver could be, headless: each call fails
# and is logged, the grab gets "No video signal.", and the program leaves
# the capture screen and ends as ever.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/driver_lib.bash"

for name in far-jump far-call rewriting; do
  run "run-$name" "$tmp/hostile-$name" "$refused"
  refused_as_ever "$name" "$tmp/run-$name"
done
[ "$failures" -eq 0 ]
