#!/usr/bin/env bash
# The benchmark command: builds what it needs, then prints one table of
# measures, each against its anchor measured in the same run.
#   bash bench/run.sh [BUILD_DIR]        (a display is needed for the window
#   rows: run it under xvfb-run -s "-screen 0 1280x1024x24" on a headless host)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 6 --target stopmo stopmodr stopmo_bench stopmo_make_movie stopmo_empty >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=499
now_ms() { date +%s%3N; }
rows=()
row() { rows+=("$(printf '%-44s %12s %12s %9s  %s' "$1" "$2" "$3" "$4" "$5")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# --- a movie of 499 different frames, encoded by netpbm (the save anchor)
mkdir -p "$work/ppm" "$work/C/MOV.SXM" "$work/pics"
"$build/bench/stopmo_make_movie" "$work/ppm" MOV $frames
t0=$(now_ms)
for i in $(seq 1 $frames); do ppmtoilbm -fixplanes 3 "$work/ppm/MOV$i.ppm" >"$work/pics/MOV$i.PIC" 2>/dev/null; done
encode_ms=$(( $(now_ms) - t0 ))
t0=$(now_ms)
for i in $(seq 1 $frames); do ilbmtoppm "$work/pics/MOV$i.PIC" >/dev/null 2>&1; done
decode_ms=$(( $(now_ms) - t0 ))
cp "$work/pics/"*.PIC "$work/C/MOV.SXM/"
ppmtoilbm -fixplanes 3 "$work/ppm/MOV.bkg.ppm" >"$work/C/MOV.SXM/MOV.BKG" 2>/dev/null
cp "$work/ppm/MOV.xsh" "$work/C/MOV.SXM/MOV.XSH"
# The same movie with its names in lower case, on a drive of its own.
mkdir -p "$work/lower/mov.sxm"
for f in "$work/C/MOV.SXM/"*; do b=$(basename "$f"); cp "$f" "$work/lower/mov.sxm/${b,,}"; done
# Folders that have stood for a while, as a movie on disk has.
touch -d '-1 minute' "$work/C/MOV.SXM" "$work/lower/mov.sxm"
cp "$build/generated/stpxt.pic" "$work/C/STPXT.PIC"

# --- the program's own load and save, and the adapter's runs: three
# repetitions each, of which the fastest counts (a shared host only ever
# makes a run slower)
STOPMO_BENCH_DRIVE="$work/C" STOPMO_BENCH_LOWER_DRIVE="$work/lower" "$build/bench/stopmo_bench" --benchmark_format=csv \
  --benchmark_repetitions=3 \
  --benchmark_filter='BM_Movie|BM_LatchedPageCopy|BM_PlaneClear|BM_Memcpy|BM_Memset|BM_ScanOut|BM_GrabIntoDisplay/3' \
  >"$work/bench.csv" 2>/dev/null
# Real time of a benchmark, in ms: the fastest repetition.
ms() { awk -F, -v n="\"$1\"" '$1 == n { u = $5; gsub(/"/, "", u); t = $3; if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3
    if (!seen++ || t < best) best = t } END { printf "%.4f", best }' "$work/bench.csv"; }
load=$(ms "BM_MovieLoad/0/iterations:5"); lower=$(ms "BM_MovieLoad/1/iterations:5")
save=$(ms "BM_MovieSave/iterations:5")
row "load of $frames frames (ms) / ilbmtoppm" "$load" "$decode_ms" "$(ratio "$load" "$decode_ms")" "goal <= 0.25"
row "load, lower-case names (ms) / upper-case" "$lower" "$load" "$(ratio "$lower" "$load")" "goal <= 1.0"
row "save of $frames frames (ms) / ppmtoilbm" "$save" "$encode_ms" "$(ratio "$save" "$encode_ms")" "goal <= 0.25"

# --- the player in the window, at speed 1.0 over the whole movie
if [ -n "${DISPLAY:-}" ]; then
  printf '%s\n' "wait 10" "click 200 85" "wait 10" "type mov" "click 180 146" "wait 10" "frames 1100" \
    "move 20 180" "wait 4" "click 299 21" "wait 10" "move 50 50" "wait 4" "click 280 90" "wait 4" \
    "click 191 124" "wait 10" >"$work/play.txt"
  "$build/stopmo" --drive "C=$work/C" --script "$work/play.txt" --frame-log "$work/frames.txt" \
    >/dev/null 2>&1 || true
  # The playback: the last $frames pictures of the longest run of pictures
  # shown less than 100 ms apart.
  read -r shown rate maxgap cpu < <(awk -v want=$frames '{ t[NR] = $1; c[NR] = $2 }
    END { best = 0; start = 1
      for (i = 2; i <= NR + 1; i++) if (i > NR || t[i] - t[i-1] >= 100000) { if (i - start > best) { best = i - start; bs = start }; start = i }
      be = bs + best - 1; if (best > want) bs = be - want + 1
      for (i = bs + 1; i <= be; i++) if (t[i] - t[i-1] > g) g = t[i] - t[i-1]
      span = t[be] - t[bs]; if (span <= 0) span = 1
      printf "%d %.1f %.0f %.1f\n", be - bs + 1, (be - bs) / span * 1e6, g / 14285.7, (c[be] - c[bs]) / span * 100 }' "$work/frames.txt")
  row "exposures a second in the window / 70" "$rate" "70" "$(ratio "$rate" 70)" "goal 1.00 ($shown shown)"
  row "longest gap between exposures (retraces)" "$maxgap" "1" "$maxgap" "goal 1"
  row "CPU during playback (% of a core)" "$cpu" "100" "$(ratio "$cpu" 100)" "goal <= 0.15"
else
  row "exposures a second in the window" "-" "70" "-" "no display: run under xvfb-run"
fi

# --- live view on the capture screen, in the window: a folder camera gives
# another picture for every grab, so each grab is a new picture shown
if [ -n "${DISPLAY:-}" ]; then
  mkdir -p "$work/live/cam" "$work/live/C"
  for i in 0 1 2 3; do
    pbmmake -white 320 200 | pnmpaste <(pbmmake -black 80 200) $((80 * i)) 0 | pnmtopng >"$work/live/cam/P$i.png"
  done
  cp "$build/generated/stpxt.pic" "$work/live/C/STPXT.PIC"
  cp "$build/generated/k_card.drv" "$work/live/C/K_CARD.DRV"
  printf '%s\n' "wait 10" "click 274 34" "wait 10" "move 119 178" "click 119 21" "wait 6" "move 150 60" \
    "frames 700" "move 294 178" "click 294 21" "wait 6" "move 50 50" "wait 4" "click 280 90" "wait 4" \
    "click 191 124" "wait 10" >"$work/live.txt"
  for prog in stopmo stopmodr; do
    goal=20; [ "$prog" = stopmodr ] && goal=12
    rm -f "$work/live-frames.txt"
    "$build/$prog" --live --camera "$work/live/cam" --drive "C=$work/live/C" --script "$work/live.txt" \
      --frame-log "$work/live-frames.txt" >/dev/null 2>&1 || true
    # The longest run of pictures shown less than 300 ms apart: the live view.
    read -r lrate lcpu < <(awk '{ t[NR] = $1; c[NR] = $2 }
      END { best = 0; start = 1
        for (i = 2; i <= NR + 1; i++) if (i > NR || t[i] - t[i-1] >= 300000) { if (i - start > best) { best = i - start; bs = start }; start = i }
        be = bs + best - 1; span = t[be] - t[bs]; if (span <= 0) span = 1
        printf "%.1f %.1f\n", (be - bs) / span * 1e6, (c[be] - c[bs]) / span * 100 }' "$work/live-frames.txt")
    row "live pictures a second, $prog / goal" "$lrate" "$goal" "$(ratio "$lrate" "$goal")" "goal >= 1.00"
    row "CPU while live, $prog (% of a core)" "$lcpu" "100" "$(ratio "$lcpu" 100)" "goal <= 0.25"
  done
else
  row "live pictures a second" "-" "20" "-" "no display: run under xvfb-run"
fi

# --- start-up to the main screen (the title's wait costs no time headless)
: >"$work/empty.txt"
best() { sort -n | head -n 1; }
startup=$(for i in 1 2 3 4 5 6 7 8 9 10 11; do t0=$(date +%s%N)
  "$build/stopmo" --headless --drive "C=$work/C" --script "$work/empty.txt" >/dev/null 2>&1 || true
  echo $(( ($(date +%s%N) - t0) / 1000 )); done | best)
empty=$(for i in 1 2 3 4 5 6 7 8 9 10 11; do t0=$(date +%s%N); "$build/bench/stopmo_empty"
  echo $(( ($(date +%s%N) - t0) / 1000 )); done | best)
su_ms=$(awk -v a="$startup" 'BEGIN { printf "%.1f", a / 1000 }'); em_ms=$(awk -v a="$empty" 'BEGIN { printf "%.1f", a / 1000 }')
row "start-up to the main screen (ms) / empty" "$su_ms" "$em_ms" "$(ratio "$su_ms" "$em_ms")" "goal <= 20 ms"

# --- the adapter
row "latched page copy (us) / memcpy" "$(awk -v a="$(ms BM_LatchedPageCopy)" 'BEGIN{printf "%.2f", a*1000}')" \
  "$(awk -v a="$(ms BM_MemcpyPage)" 'BEGIN{printf "%.2f", a*1000}')" "$(ratio "$(ms BM_LatchedPageCopy)" "$(ms BM_MemcpyPage)")" "goal <= 10"
row "clear of all planes (us) / memset" "$(awk -v a="$(ms BM_PlaneClear)" 'BEGIN{printf "%.2f", a*1000}')" \
  "$(awk -v a="$(ms BM_MemsetPage)" 'BEGIN{printf "%.2f", a*1000}')" "$(ratio "$(ms BM_PlaneClear)" "$(ms BM_MemsetPage)")" ""
row "scan-out (us) / table-driven" "$(awk -v a="$(ms BM_ScanOut)" 'BEGIN{printf "%.1f", a*1000}')" \
  "$(awk -v a="$(ms BM_ScanOutTable)" 'BEGIN{printf "%.1f", a*1000}')" "$(ratio "$(ms BM_ScanOut)" "$(ms BM_ScanOutTable)")" "goal <= 1.5"
grab=$(ms BM_GrabIntoDisplay/3)
row "a grab in stopmo (ms of host time) / field" "$grab" "20" "$(ratio "$grab" 20)" ""

printf '%-44s %12s %12s %9s  %s\n' "measure" "value" "anchor" "ratio" "goal"
printf '%s\n' "${rows[@]}"
