#!/usr/bin/env bash
# Cameras from the command line, through both programs: --camera list,
# --version on every command, and a camera source that cannot be read said
# once on the console, however often the program looks for its signal.
set -u
source "$(dirname "$0")/lib.bash"

bin=$(dirname "${progs[0]}")
printf 'not a video at all' >"$tmp/broken.mp4"
# Two tries, each answered by an alert whose OK closes it, then out through
# the door. stopmo looks for the card when the capture screen is asked for
# (alert 4); stopmodr opens the screen and looks at the grab (alert 5).
ok='click 162 187\nwait 6\n'
out='click 280 90\nwait 4\nclick 191 124\nwait 10\n'
printf "wait 10\nclick 274 35\nwait 10\n$ok""click 274 35\nwait 10\n$ok$out" >"$tmp/stopmo.txt"
grab='move 236 178\nclick 236 21\nwait 6\n'
printf "wait 10\nclick 274 35\nwait 10\n$grab$ok$grab$ok""move 294 178\nclick 294 21\nwait 6\nmove 50 50\nwait 4\n$out" \
  >"$tmp/stopmodr.txt"
declare -A refusal=([stopmo]=4 [stopmodr]=5)

for prog in "${progs[@]}"; do
  name=$(basename "$prog")

  "$prog" --camera list >"$tmp/out" 2>"$tmp/err" </dev/null
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name --camera list exited $rc"
  [ -s "$tmp/err" ] && fail "$name --camera list wrote to stderr: $(head -c 200 "$tmp/err")"
  grep -q '^Other sources for --camera:$' "$tmp/out" || fail "$name --camera list shows no other sources"
  grep -qE '^(Video capture devices:|No video capture devices found\.)$' "$tmp/out" ||
    fail "$name --camera list says nothing of devices"
  if ! ls /dev/video* >/dev/null 2>&1; then
    grep -q 'video group' "$tmp/out" || fail "$name --camera list gives no hint without devices"
  fi

  d="$tmp/run-$name"
  mkdir -p "$d/c"
  cp "$title" "$d/c/STPXT.PIC"
  cp "$bin/generated/k_card.drv" "$d/c/K_CARD.DRV"
  (cd "$d" && "$prog" --headless --timeout 20 --camera "$tmp/broken.mp4" --drive "C=$d/c" \
    --script "$tmp/$name.txt" --log log >out 2>err </dev/null)
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name broken camera: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(grep -c "^alert ${refusal[$name]}$" "$d/log")" -eq 2 ] || fail "$name broken camera: not refused twice"
  [ "$(wc -l <"$d/err")" -eq 1 ] || fail "$name broken camera: not one line on stderr: $(cat "$d/err")"
  grep -q "^$name: no video signal: $tmp/broken.mp4: " "$d/err" || fail "$name broken camera: $(cat "$d/err")"
  grep -q "^card no signal: $tmp/broken.mp4: " "$d/log" || fail "$name broken camera: the log does not say why"
done

for cmd in "${progs[@]}" "$bin/stopmo-convert"; do
  name=$(basename "$cmd")
  out=$("$cmd" --version 2>&1)
  [[ "$out" =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$name --version said '$out'"
done

echo "camera: $failures failed"
[ "$failures" -eq 0 ]
