#!/usr/bin/env bash
# The benchmark command: builds what it needs, then prints one table of
# measures, each against its anchor measured in the same run. Every value
# is the median of several runs, with the spread (fastest-slowest) beside
# it; a ratio is of the two medians. The host's load averages are printed
# before and after: on a shared machine they say how far to trust a row.
#   bash bench/run.sh [BUILD_DIR]        (a display is needed for the window
#   rows: run it under xvfb-run -s "-screen 0 1280x1024x24" on a headless host)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(mkdir -p "${1:-$src/build}" && cd "${1:-$src/build}" && pwd)"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 6 --target stopmo stopmodr stopmo_bench stopmo_make_movie stopmo_empty stopmo-movie >/dev/null
command -v ffmpeg >/dev/null || { echo "no ffmpeg command: bash scripts/setup.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=499
runs=5         # of each measure made here; the benchmarks repeat as often
load_before=$(uptime | sed 's/.*load average: //')
rows=()
row() { rows+=("$(printf '%-46s %-22s %-22s %7s  %s' "$@")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# met RATIO GOAL: "met" or "NOT met" for a goal of "<= GOAL".
met() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "met" : "NOT met") }'; }

# stats: the numbers on standard input as "MEDIAN MIN MAX".
stats() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "%.6g %.6g %.6g\n", m, v[1], v[NR] }'; }
# shown "MEDIAN MIN MAX" [DIGITS]: "median (min-max)".
shown() { awk -v d="${2:-1}" '{ printf "%.*f (%.*f-%.*f)", d, $1, d, $2, d, $3 }' <<<"$1"; }
median() { cut -d' ' -f1 <<<"$1"; }
# wall COMMAND...: seconds of wall time of one run.
wall() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", (b - a) / 1e9 }'; }

# --- a movie of 499 different frames, encoded by netpbm (the save anchor)
mkdir -p "$work/ppm" "$work/C/MOV.SXM" "$work/pics"
"$build/bench/stopmo_make_movie" "$work/ppm" MOV $frames
mkdir -p "$work/ppm10" "$work/C/TEN.SXM"
"$build/bench/stopmo_make_movie" "$work/ppm10" TEN 10
for i in $(seq 1 $frames); do ppmtoilbm -fixplanes 3 "$work/ppm/MOV$i.ppm" >"$work/pics/MOV$i.PIC" 2>/dev/null; done
for i in $(seq 1 10); do ppmtoilbm -fixplanes 3 "$work/ppm10/TEN$i.ppm" >"$work/C/TEN.SXM/TEN$i.PIC" 2>/dev/null; done
# netpbm's own work for the 499 pictures: the loop of programs, less as many
# starts of the same program that do nothing (-version: it starts, reads its
# options and ends), both measured here, $runs times each.
loop() { local prog=$1; shift; for i in $(seq 1 $frames); do "$prog" "$@" "$i" >/dev/null 2>&1; done; }
encode_one() { ppmtoilbm -fixplanes 3 "$work/ppm/MOV$1.ppm"; }
decode_one() { ilbmtoppm "$work/pics/MOV$1.PIC"; }
start_encoder() { ppmtoilbm -version; }
start_decoder() { ilbmtoppm -version; }
netpbm() {  # ONE START: milliseconds of netpbm's work, one line a run
  for _ in $(seq 1 $runs); do
    local a b
    a=$(wall loop "$1"); b=$(wall loop "$2")
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f\n", (a - b) * 1000 }'
  done
}
encode=$(netpbm encode_one start_encoder | stats)
decode=$(netpbm decode_one start_decoder | stats)
starts=$(for _ in $(seq 1 $runs); do wall loop start_encoder; done | awk '{ printf "%.3f\n", $1 * 1000 }' | stats)

cp "$work/pics/"*.PIC "$work/C/MOV.SXM/"
ppmtoilbm -fixplanes 3 "$work/ppm/MOV.bkg.ppm" >"$work/C/MOV.SXM/MOV.BKG" 2>/dev/null
cp "$work/ppm/MOV.xsh" "$work/C/MOV.SXM/MOV.XSH"
ppmtoilbm -fixplanes 3 "$work/ppm10/TEN.bkg.ppm" >"$work/C/TEN.SXM/TEN.BKG" 2>/dev/null
cp "$work/ppm10/TEN.xsh" "$work/C/TEN.SXM/TEN.XSH"
# The movie again, to be saved over: a movie already on disk.
mkdir -p "$work/C/OVER.SXM"
for f in "$work/C/MOV.SXM/"*; do b=$(basename "$f"); cp "$f" "$work/C/OVER.SXM/${b/MOV/OVER}"; done
# The same movie with its names in lower case, on a drive of its own.
mkdir -p "$work/lower/mov.sxm"
for f in "$work/C/MOV.SXM/"*; do b=$(basename "$f"); cp "$f" "$work/lower/mov.sxm/${b,,}"; done
cp "$build/generated/stpxt.pic" "$work/C/STPXT.PIC"
# Folders that have stood for a while, as a movie on disk has.
touch -d '-1 minute' "$work/C/"*.SXM "$work/C" "$work/lower/mov.sxm" "$work/lower"

# --- the program's own load and save, the driver and the adapter: each
# benchmark repeated, its median and spread taken
STOPMO_BENCH_DRIVE="$work/C" STOPMO_BENCH_LOWER_DRIVE="$work/lower" "$build/bench/stopmo_bench" --benchmark_format=csv \
  --benchmark_repetitions=$runs \
  --benchmark_filter='BM_Movie|BM_LatchedPageCopy|BM_PlaneClear|BM_Memcpy|BM_Memset|BM_ScanOut|BM_GrabIntoDisplay/3|BM_DriverGrabIntoDisplay/3/1|BM_CardGrabRealClock' \
  >"$work/bench.csv" 2>/dev/null
# bm NAME [SCALE]: "MEDIAN MIN MAX" of a benchmark's repetitions, in ms
# times SCALE (real time).
bm() { awk -F, -v n="\"$1\"" '$1 == n { u = $5; gsub(/"/, "", u); t = $3; if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3
    print t }' "$work/bench.csv" | awk -v s="${2:-1}" '{ printf "%.9g\n", $1 * s }' | stats; }

load=$(bm "BM_MovieLoad/0/iterations:5"); lower=$(bm "BM_MovieLoad/1/iterations:5")
ten=$(bm "BM_MovieLoadTen/iterations:20")
new10=$(bm "BM_MovieSaveNew/10/iterations:5"); new499=$(bm "BM_MovieSaveNew/499/iterations:5")
over499=$(bm "BM_MovieSaveOver/499/iterations:5"); over10=$(bm "BM_MovieSaveOver/10/iterations:5")
r=$(ratio "$(median "$load")" "$(median "$decode")")
row "load of $frames frames (ms) / netpbm's decode" "$(shown "$load")" "$(shown "$decode")" "$r" "goal <= 0.25: $(met "$r" 0.25)"
r=$(ratio "$(median "$lower")" "$(median "$load")")
row "load, lower-case names (ms) / upper-case" "$(shown "$lower")" "$(shown "$load")" "$r" "goal <= 1.0: $(met "$r" 1.0)"
r=$(ratio "$(median "$new499")" "$(median "$encode")")
row "save of $frames frames, new folder (ms) / netpbm" "$(shown "$new499")" "$(shown "$encode")" "$r" "goal <= 0.25: $(met "$r" 0.25)"
r=$(ratio "$(median "$over499")" "$(median "$encode")")
row "save over the movie on disk (ms) / netpbm" "$(shown "$over499")" "$(shown "$encode")" "$r" "goal <= 0.25: $(met "$r" 0.25)"
r=$(ratio "$(median "$over499")" "$(median "$new499")")
row "save over the movie on disk / a new folder" "$(shown "$over499")" "$(shown "$new499")" "$r" "as fast, <= 1.0: $(met "$r" 1.0)"
per() { awk -v n="$2" '{ printf "%.6g %.6g %.6g\n", $1 * 1000 / n, $2 * 1000 / n, $3 * 1000 / n }' <<<"$1"; }
# The sheet and the background come with every save: a short movie carries
# them over fewer frames, which only makes the growth look smaller.
r=$(ratio "$(median "$(per "$new499" 499)")" "$(median "$(per "$new10" 10)")")
row "save per frame, 499 / 10 frames (us)" "$(shown "$(per "$new499" 499)" 0)" "$(shown "$(per "$new10" 10)" 0)" "$r" "linear: <= 1.2: $(met "$r" 1.2)"
r=$(ratio "$(median "$(per "$over499" 499)")" "$(median "$(per "$over10" 10)")")
row "save over, per frame, 499 / 10 frames (us)" "$(shown "$(per "$over499" 499)" 0)" "$(shown "$(per "$over10" 10)" 0)" "$r" "linear: <= 1.2: $(met "$r" 1.2)"
r=$(ratio "$(median "$(per "$load" 499)")" "$(median "$(per "$ten" 10)")")
row "load per frame, 499 / 10 frames (us)" "$(shown "$(per "$load" 499)" 0)" "$(shown "$(per "$ten" 10)" 0)" "$r" "linear: <= 1.2: $(met "$r" 1.2)"
row "netpbm: $frames empty process starts (ms)" "$(shown "$starts")" "" "" "taken out of netpbm's rows"

# --- the driver's grab against the card's own, on the real clock (20 ms a field)
dgrab=$(bm "BM_DriverGrabIntoDisplay/3/1"); cgrab=$(bm "BM_CardGrabRealClock/real_time")
fields() { awk '{ printf "%.6g %.6g %.6g\n", $1 / 20, $2 / 20, $3 / 20 }' <<<"$1"; }
r=$(ratio "$(median "$dgrab")" "$(median "$cgrab")")
row "grab through the driver, real clock (fields)" "$(shown "$(fields "$dgrab")" 2)" "$(shown "$(fields "$cgrab")" 2)" "$r" \
  "goal <= the card's, <= 1.6 fields: $(met "$(median "$(fields "$dgrab")")" 1.6)"
grab=$(bm BM_GrabIntoDisplay/3)
row "a grab in stopmo (ms of host time) / field" "$(shown "$grab" 2)" "20" "$(ratio "$(median "$grab")" 20)" ""

# --- the movie tool against the ffmpeg command: the same encode, the same decode
mt="$work/tool"
mkdir -p "$mt/in" "$mt/photos"
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=320x200:rate=12:duration=41.59" -frames:v $frames "$mt/in/%03d.png"
"$build/stopmo-movie" import "$mt/in" "$mt/BENCH.SXM" >/dev/null
# The pictures the exports show, twice the size as the videos are, and at
# the program's own size for the GIF and the animated PNG.
"$build/stopmo-movie" export "$mt/BENCH.SXM" "$mt/big/" --scale 2 >/dev/null
"$build/stopmo-movie" export "$mt/BENCH.SXM" "$mt/small/" >/dev/null
# 499 photos of 640 x 480 and a 30-second video of 640 x 480 with 480 pictures:
# all of either are taken.
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=640x480:rate=12" -frames:v $frames -q:v 3 "$mt/photos/%03d.jpg"
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=640x480:rate=16:duration=30" -c:v libx264 -preset fast \
  -pix_fmt yuv420p "$mt/video.mp4"
# timed COMMAND...: "WALL CPU" seconds of one run (the processor time of all
# its threads, user and system).
timed() { local t; t=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1; } 2>&1 ) || true
  awk '{ printf "%.6f %.6f\n", $1, $2 + $3 }' <<<"$t"; }
# against NAME GOAL OURS-COMMAND -- FFMPEG-COMMAND: a row of wall-clock
# medians, $tool_runs runs each, the processor times' medians beside them.
tool_runs=3
against() {
  local name=$1 goal=$2; shift 2
  local ours=() theirs=()
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift; theirs=("$@")
  local o t
  o=$(for _ in $(seq 1 $tool_runs); do rm -rf "$mt/IMP.SXM"; timed "${ours[@]}"; done)
  t=$(for _ in $(seq 1 $tool_runs); do timed "${theirs[@]}"; done)
  local ow oc tw tc r
  ow=$(cut -d' ' -f1 <<<"$o" | stats); oc=$(cut -d' ' -f2 <<<"$o" | stats)
  tw=$(cut -d' ' -f1 <<<"$t" | stats); tc=$(cut -d' ' -f2 <<<"$t" | stats)
  r=$(ratio "$(median "$ow")" "$(median "$tw")")
  local verdict="no goal set"
  [ "$goal" = - ] || verdict="goal <= $goal: $(met "$r" "$goal")"
  row "$name (s)" "$(shown "$ow" 2)" "$(shown "$tw" 2)" "$r" "$verdict; cpu $(median "$oc") s / $(median "$tc") s"
}
M="$build/stopmo-movie"
against "export MP4 / ffmpeg's same encode" 1.0 "$M" export "$mt/BENCH.SXM" "$mt/out.mp4" --speed 1 -- \
  ffmpeg -y -loglevel error -framerate 70 -i "$mt/big/%03d.png" -c:v libx264 -preset medium -crf 18 \
  -tune animation -profile:v high -pix_fmt yuv420p -movflags +faststart "$mt/ff.mp4"
against "export WebM / ffmpeg's same encode" 1.1 "$M" export "$mt/BENCH.SXM" "$mt/out.webm" --speed 1 -- \
  ffmpeg -y -loglevel error -framerate 70 -i "$mt/big/%03d.png" -c:v libvpx-vp9 -crf 24 -b:v 0 -deadline good \
  -cpu-used 4 -row-mt 1 -pix_fmt yuv420p "$mt/ff.webm"
against "export GIF / ffmpeg's same encode" - "$M" export "$mt/BENCH.SXM" "$mt/out.gif" --speed 0.25 -- \
  ffmpeg -y -loglevel error -framerate 17.5 -i "$mt/small/%03d.png" -c:v gif "$mt/ff.gif"
against "export animated PNG / ffmpeg's same encode" - "$M" export "$mt/BENCH.SXM" "$mt/out.apng" --speed 0.25 -- \
  ffmpeg -y -loglevel error -framerate 17.5 -i "$mt/small/%03d.png" -c:v apng -plays 0 -f apng "$mt/ff.apng"
against "import $frames photos 640x480 / ffmpeg's decode" 2 "$M" import "$mt/photos" "$mt/IMP.SXM" -- \
  ffmpeg -loglevel error -i "$mt/photos/%03d.jpg" -f null -
against "import a 30 s video 640x480 / ffmpeg's decode" 2 "$M" import "$mt/video.mp4" "$mt/IMP.SXM" -- \
  ffmpeg -loglevel error -i "$mt/video.mp4" -f null -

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
  row "exposures a second in the window / 70" "$rate (one run)" "70" "$(ratio "$rate" 70)" "goal 1.00 ($shown shown)"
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
startup=$(for _ in $(seq 1 11); do wall "$build/stopmo" --headless --drive "C=$work/C" --script "$work/empty.txt"; done |
  awk '{ printf "%.6f\n", $1 * 1000 }' | stats)
empty=$(for _ in $(seq 1 11); do wall "$build/bench/stopmo_empty"; done | awk '{ printf "%.6f\n", $1 * 1000 }' | stats)
row "start-up to the main screen (ms) / empty" "$(shown "$startup")" "$(shown "$empty")" "$(ratio "$(median "$startup")" "$(median "$empty")")" \
  "goal <= 20 ms: $(met "$(median "$startup")" 20)"

# --- the adapter
us() { awk '{ printf "%.6g %.6g %.6g\n", $1 * 1000, $2 * 1000, $3 * 1000 }' <<<"$1"; }
a=$(us "$(bm BM_LatchedPageCopy)"); b=$(us "$(bm BM_MemcpyPage)"); r=$(ratio "$(median "$a")" "$(median "$b")")
row "latched page copy (us) / memcpy" "$(shown "$a" 2)" "$(shown "$b" 2)" "$r" "goal <= 10: $(met "$r" 10)"
a=$(us "$(bm BM_PlaneClear)"); b=$(us "$(bm BM_MemsetPage)")
row "clear of all planes (us) / memset" "$(shown "$a" 2)" "$(shown "$b" 2)" "$(ratio "$(median "$a")" "$(median "$b")")" ""
a=$(us "$(bm BM_ScanOut)"); b=$(us "$(bm BM_ScanOutTable)"); r=$(ratio "$(median "$a")" "$(median "$b")")
row "scan-out (us) / table-driven" "$(shown "$a")" "$(shown "$b")" "$r" "goal <= 1.5: $(met "$r" 1.5)"

echo "host load averages (1, 5, 15 min): before $load_before, after $(uptime | sed 's/.*load average: //')"
echo "each value: median of $runs runs ($tool_runs for the movie tool) (fastest-slowest); ratio: of the medians"
printf '%-46s %-22s %-22s %7s  %s\n' "measure" "value" "anchor" "ratio" "goal"
printf '%s\n' "${rows[@]}"
