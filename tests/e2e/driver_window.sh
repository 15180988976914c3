#!/usr/bin/env bash
# Driver files that no card's driver could be, in a window on the real
# clock, where the program must go on answering too.
# e2e: one test a case: far-jump far-call rewriting
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/driver_lib.bash"

if command -v xvfb-run >/dev/null; then
  for name in $(cases far-jump far-call rewriting); do
    d="$tmp/window-$name"
    mkdir -p "$d"
    printf '%s\n' "$refused" >"$d/script.txt"
    (cd "$d" && SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$prog" --drive "C=$tmp/hostile-$name" \
      --camera "$tmp/ramp.png" --script script.txt --log log >out 2>err </dev/null)
    rc=$?
    refused_as_ever "$name in a window" "$d"
  done
fi

[ "$failures" -eq 0 ]
