# What the whole-program scripts share; sourced, with the two programs'
# paths as the script's arguments. Sets tmp (removed at the end), progs,
# title, and counts failures.
tmp=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/fault_lines.bash"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
progs=("$(abs "$1")" "$(abs "$2")")
# The programs a script that tries each of them runs: both, or the one
# STOPMO_E2E_PROGRAM names (0 or 1) when the suite runs it once a program.
programs=("${progs[@]}")
[ -n "${STOPMO_E2E_PROGRAM:-}" ] && programs=("${progs[$STOPMO_E2E_PROGRAM]}")
# cases A B ...: the cases a script split into one test a case runs: all of
# them, or the one STOPMO_E2E_CASE names.
cases() { if [ -n "${STOPMO_E2E_CASE:-}" ]; then echo "$STOPMO_E2E_CASE"; else echo "$@"; fi; }
title="$(dirname "${progs[0]}")/generated/stpxt.pic"
[ -f "$title" ] || { echo "FAIL: no title picture at $title"; exit 1; }

# The box "x0 y0 x1 y1" in which two shots differ, or "none" (grey
# pictures read as colour ones).
diffbox() {
  paste <(pngtopnm "$1" | ppmtoppm | pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep .) \
        <(pngtopnm "$2" | ppmtoppm | pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep .) |
    awk '{ if ($1 != $2) { p = int((NR - 1) / 3); x = p % 320; y = int(p / 320);
             if (!n++) { x0 = x1 = x; y0 = y1 = y }
             if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y } }
         END { if (n) print x0, y0, x1, y1; else print "none" }'
}
# inside "x0 y0 x1 y1" LEFT TOP RIGHT BOTTOM: the box lies within the bounds.
inside() {
  read -r x0 y0 x1 y1 <<<"$1"
  [ "$x0" != none ] && [ "$x0" -ge "$2" ] && [ "$y0" -ge "$3" ] && [ "$x1" -le "$4" ] && [ "$y1" -le "$5" ]
}

# run NAME PROG DRIVE SCRIPT-TEXT [OPTION...]: a headless run in $tmp/NAME
# with C: on DRIVE, its event log in $tmp/NAME/log; status in $rc.
run() {
  local name=$1 prog=$2 drive=$3 script=$4
  shift 4
  mkdir -p "$tmp/$name"
  printf '%s\n' "$script" >"$tmp/$name/script.txt"
  (cd "$tmp/$name" && "$prog" --headless --timeout 30 --drive "C=$drive" "$@" --script script.txt --log log \
    >out 2>err </dev/null)
  rc=$?
}

# fresh NAME [FOLDER...]: a new drive $tmp/c-NAME with the title picture
# and these folders; prints its path.
fresh() {
  local drive="$tmp/c-$1"
  shift
  mkdir -p "$drive"
  cp "$title" "$drive/STPXT.PIC"
  for f in "$@"; do mkdir -p "$drive/$f"; done
  echo "$drive"
}

# at X Y N: a click at (X, Y), then N polls' wait.
at() { printf 'click %s %s\nwait %s' "$1" "$2" "$3"; }
# The filing cabinet and its requester (the box at (92, 4)), the alert's
# OK and the exit door answered yes.
cabinet=$(at 200 85 10)
load=$(at 180 146 10)
save=$(at 156 130 10)
cancel=$(at 229 177 4)
ok=$(at 162 187 4)
bye="$(at 280 90 4)
$(at 191 124 10)"

# sky_movie DIR: the pictures of a small movie in DIR: bkg.png, a sky over
# ground, and f1.png to f4.png, a red box with a yellow sun, further right
# each frame (frame colour 0 lets the background through).
sky_movie() {
  local dir=$1 i
  mkdir -p "$dir"
  ppmmake rgb:40/80/e0 320 140 >"$dir/sky.ppm"
  ppmmake rgb:20/a0/20 320 60 >"$dir/ground.ppm"
  pnmcat -tb "$dir/sky.ppm" "$dir/ground.ppm" | pnmtopng >"$dir/bkg.png"
  ppmmake rgb:e0/20/20 40 60 >"$dir/box.ppm"
  ppmmake rgb:ff/ff/00 20 20 >"$dir/sun.ppm"
  for i in 1 2 3 4; do
    ppmmake rgb:00/00/00 320 200 | pnmpaste "$dir/box.ppm" $((20 + 70 * (i - 1))) 110 |
      pnmpaste "$dir/sun.ppm" $((30 + 70 * (i - 1))) 90 | pnmtopng >"$dir/f$i.png"
  done
}
