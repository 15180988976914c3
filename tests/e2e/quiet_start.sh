#!/usr/bin/env bash
# A start in a window on a host without sound: the terminal shows the
# program's own text and nothing else, no library's complaints.
set -u
source "$(dirname "$0")/lib.bash"

if ! command -v xvfb-run >/dev/null; then
  echo "quiet_start: no xvfb-run, skipped"
  exit 0
fi
printf 'wait 20\nclick 280 90\nwait 4\nclick 191 124\nwait 10\n' >"$tmp/script.txt"
mkdir -p "$tmp/run" "$tmp/runtime"
chmod 700 "$tmp/runtime"
for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  rm -rf "$tmp/home"
  # No sound server to be found, as on a fresh machine.
  (cd "$tmp/run" && env -u PULSE_SERVER -u SDL_AUDIODRIVER XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/home" \
    timeout 60 xvfb-run -a bash -c '"$0" --script "$1" >out 2>err </dev/null; echo $? >rc' "$prog" "$tmp/script.txt")
  [ "$(cat "$tmp/run/rc" 2>/dev/null)" = 0 ] || fail "$name in a window: status $(cat "$tmp/run/rc" 2>/dev/null)"
  [ -s "$tmp/run/err" ] && fail "$name in a window wrote to stderr: $(head -c 400 "$tmp/run/err")"
  grep -qx 'GoodBye !!' "$tmp/run/out" || fail "$name in a window: no GoodBye !! on the console"
done

echo "quiet_start: $failures failed"
[ "$failures" -eq 0 ]
