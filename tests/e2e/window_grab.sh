#!/usr/bin/env bash
# A grab in a window is the grab headless, row for row, even with every core
# of the host kept busy beside the program: ten grabs of a picture whose
# rows all differ from their neighbours, and ten of the stand-in camera,
# each the same as the headless grab of the same source. Needs xvfb-run
# (skipped without it); ctest runs it on its own, as it loads the host.
set -u
source "$(dirname "$0")/lib.bash"

if ! command -v xvfb-run >/dev/null; then
  echo "window_grab: skipped (no xvfb-run)"
  exit 0
fi
bin=$(dirname "${progs[0]}")
standin="$bin/tests/stopmo-standin-v4l2.so"

# Eight greys, one a row, round again: a picture one row off differs in
# every row.
awk 'BEGIN { print "P2 320 200 255"; for (y = 0; y < 200; y++) { row = "";
       for (x = 0; x < 320; x++) row = row " " (y % 8) * 32 + (x >= 160 ? 16 : 0); print row } }' |
  pnmtopng >"$tmp/rows.png"
printf 'trace=%s\n' "$tmp/trace" >"$tmp/camera.conf"

panel() { printf 'move %d %d\nclick %d %d\nwait 6\n' "$1" $((157 + $2)) "$1" "$2"; }
script=$(
  printf 'wait 10\nmove 50 50\nwait 4\nclick 274 35\nwait 10\n'
  for i in 0 1 2 3 4 5 6 7 8 9; do panel 236 21; printf 'shot grab%d.png\n' "$i"; done
  panel 294 21
  printf 'move 50 50\nwait 4\n'
  echo "$bye"
)
# rows SHOT: a digest of the frame screen above the panel.
rows() { pngtopnm "$1" | pnmcut 0 0 320 157 | md5sum | cut -d' ' -f1; }

# A busy loop on every core while the window runs, and two more on the
# core the program is kept to, so that it is held up often and at any
# point of a grab; ended by their ids.
hogs=()
core=$(($(nproc) - 1))
load() {
  for _ in $(seq "$(nproc)"); do (while :; do :; done) & hogs+=($!); done
  for _ in 1 2; do taskset -c "$core" bash -c 'while :; do :; done' & hogs+=($!); done
}
unload() { for p in "${hogs[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; hogs=(); }
trap 'unload; [ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  for source in "$tmp/rows.png" /dev/video0; do
    what="$name $(basename "$source")"
    for mode in headless window; do
      d="$tmp/$name-$(basename "$source")-$mode"
      mkdir -p "$d/c"
      cp "$title" "$d/c/STPXT.PIC"
      cp "$bin/generated/k_card.drv" "$d/c/K_CARD.DRV"
      printf '%s\n' "$script" >"$d/script.txt"
      run_it=(env STOPMO_STANDIN_V4L2="$tmp/camera.conf" LD_PRELOAD="$standin"
              "$prog" --camera "$source" --drive "C=$d/c" --script script.txt --log log)
      if [ "$mode" = headless ]; then
        (cd "$d" && "${run_it[@]}" --headless --timeout 60 >out 2>err </dev/null)
        rc=$?
      else
        load
        (cd "$d" && xvfb-run -a -s '-screen 0 1024x768x24' taskset -c "$core" timeout 120 "${run_it[@]}" \
          >out 2>err </dev/null)
        rc=$?
        unload
      fi
      [ "$rc" -eq 0 ] || fail "$what $mode: status $rc: $(head -c 300 "$d/err")"
      grep -q '^alert' "$d/log" && fail "$what $mode: an alert: $(grep '^alert' "$d/log")"
    done
    h="$tmp/$name-$(basename "$source")-headless" w="$tmp/$name-$(basename "$source")-window"
    want=$(rows "$h/grab0.png")
    off=0
    for i in 0 1 2 3 4 5 6 7 8 9; do
      [ "$(rows "$h/grab$i.png")" = "$want" ] || fail "$what: headless grab $i differs from the first"
      [ -f "$w/grab$i.png" ] && [ "$(rows "$w/grab$i.png")" = "$want" ] || off=$((off + 1))
    done
    [ "$off" -eq 0 ] || fail "$what: $off of 10 grabs in the window differ from the headless grab"
  done
done

echo "window_grab: $failures failed"
[ "$failures" -eq 0 ]
