#!/usr/bin/env bash
# The launcher's own options, through both programs: help, refused options and
# scripts, the exit statuses, and drive C: made on first start.
set -u
tmp=$(mktemp -d)
source "$(dirname "$0")/fault_lines.bash"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# status WANT CMD...: runs CMD with its output in $tmp/out and $tmp/err.
status() {
  local want=$1; shift
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(head -c 300 "$tmp/err")"
}

printf 'move 10 10\nclick 400 10\n' >"$tmp/bad.txt"
printf '# nothing but a short wait\nwait 1\n' >"$tmp/wait.txt"
mkdir -p "$tmp/c"

for prog in "$1" "$2"; do
  name=$(basename "$prog")

  status 0 "$prog" --help
  grep -q -- '--headless' "$tmp/out" || fail "$name --help does not list the options"
  grep -q "Usage: $name" "$tmp/out" || fail "$name --help does not name the program"
  [ -s "$tmp/err" ] && fail "$name --help wrote to stderr"

  for bad in "--bogus" "--scale" "--scale 0" "--vram 100" "--card-port 0x1G" "--adapter cga" \
             "--drive C" "--drive C=$tmp/missing" "--timeout 0" "--headless=yes"; do
    # shellcheck disable=SC2086
    status 2 "$prog" $bad
    [ "$(wc -l <"$tmp/err")" -eq 2 ] || fail "$name $bad: not one line of error and one hint"
    grep -q -- "--help" "$tmp/err" || fail "$name $bad: no usage hint"
  done

  status 2 "$prog" --headless --drive "C=$tmp/c" --script "$tmp/bad.txt"
  grep -q "line 2" "$tmp/err" || fail "$name: a bad script line is not named"

  # A run leaves its log, whichever way it ended: the program itself (0), the
  # script running out first (3), or the time limit (4, with its own last line).
  home="$tmp/home-$name"
  XDG_DATA_HOME="$home" "$prog" --headless --timeout 5 --script "$tmp/wait.txt" --log "$tmp/log" \
    >"$tmp/out" 2>"$tmp/err" </dev/null
  rc=$?
  case $rc in
    0) [ "$(tail -n 1 "$tmp/log")" = "exit 0" ] || fail "$name ended with 0 but its log does not say exit 0" ;;
    3) [ "$(tail -n 1 "$tmp/log")" = "stop script" ] || fail "$name: status 3 without stop script" ;;
    4) [ "$(tail -n 1 "$tmp/log")" = "stop timeout" ] || fail "$name: status 4 without stop timeout" ;;
    *) fail "$name headless run exited $rc: $(head -c 300 "$tmp/err")" ;;
  esac
  [ -f "$home/stopmo/C/STPXT.PIC" ] || fail "$name did not seed the per-user drive C:"
done

echo "launcher_options: $failures failed"
[ "$failures" -eq 0 ]
