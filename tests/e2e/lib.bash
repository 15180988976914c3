# What the whole-program scripts share; sourced, with the two programs'
# paths as the script's arguments. Sets tmp (removed at the end), progs,
# title, and counts failures.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
progs=("$(abs "$1")" "$(abs "$2")")
title="$(dirname "${progs[0]}")/generated/stpxt.pic"
[ -f "$title" ] || { echo "FAIL: no title picture at $title"; exit 1; }

# The box "x0 y0 x1 y1" in which two shots differ, or "none".
diffbox() {
  paste <(pngtopnm "$1" | pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep .) \
        <(pngtopnm "$2" | pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep .) |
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
