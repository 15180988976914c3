#!/usr/bin/env bash
# The manual pages tell every option that --help lists, command by command
# (each of stopmo-movie's commands in its own section of the page), and the
# check itself finds an option taken out of a page.
set -u
source "$(dirname "$0")/lib.bash"

bin=$(dirname "${progs[0]}")
pages="${STOPMO_SOURCE_DIR:-$(dirname "$0")/../..}/man"

# options: the options a help text names, one a line.
options() { grep -oE -- '--[a-z][a-z0-9-]*[a-z0-9]' | sort -u; }
# text PAGE [SECTION]: a page's source as words (a .so page is the page it
# names), all of it or the subsection SECTION and the OPTIONS section.
text() {
  local page=$1
  local so
  so=$(sed -n 's/^\.so man1\///p' "$page")
  [ -n "$so" ] && page="$(dirname "$page")/$so"
  sed 's/\\-/-/g; s/\\f[BIRP]//g; s/\\(mu/x/g' "$page" |
    if [ $# -ge 2 ]; then
      awk -v want="$2" '/^\.S[HS] / { on = ($1 == ".SS" && $2 == want) || ($1 == ".SH" && $2 == "OPTIONS") } on'
    else
      cat
    fi
}
# lacks HELP PAGE [SECTION]: the options in the help text file HELP that the
# page (or its section) does not tell, one a line.
lacks() {
  local help=$1
  shift
  local said
  said=$(text "$@")
  options <"$help" | while read -r opt; do
    grep -qE -- "(^|[^a-z0-9-])$opt([^a-z0-9-]|\$)" <<<"$said" || echo "$opt"
  done
}

# check CMD PAGE [SUBCOMMAND]: the command's --help against its page, a
# subcommand's against its section.
check() {
  local cmd=$1 page=$2 sub=${3:-}
  local args=()
  [ -n "$sub" ] && args=("$sub")
  "$bin/$cmd" "${args[@]}" --help >"$tmp/help" 2>&1 || fail "$cmd${sub:+ $sub} --help exited $?"
  # Each command names its options (a subcommand may have none).
  [ -n "$sub" ] || [ "$(options <"$tmp/help" | wc -l)" -ge 2 ] || fail "$cmd --help names no options"
  missing=$(lacks "$tmp/help" "$pages/$page.1" "${args[@]}")
  [ -z "$missing" ] || fail "$page.1${sub:+ ($sub)} lacks what '$cmd${sub:+ $sub} --help' lists: $(echo $missing)"
}

check stopmo stopmo
check stopmodr stopmodr
check stopmo-convert stopmo-convert
check stopmo-movie stopmo-movie
for sub in export import check; do
  check stopmo-movie stopmo-movie "$sub"
done
# Every page has a command that is checked here.
for page in "$pages"/*.1; do
  case $(basename "$page" .1) in
    stopmo | stopmodr | stopmo-convert | stopmo-movie) ;;
    *) fail "$(basename "$page") is not checked against a --help" ;;
  esac
done

# The check finds an option taken out of a page: --frame-log, its .TP
# entry gone.
awk '{ l[NR] = $0 }
     END { for (i = 1; i <= NR; i++) if (l[i] ~ /^\.BI \\-\\-frame\\-log/) s = i
           e = s + 1; while (e <= NR && l[e] !~ /^\.(TP|SH)/) e++
           for (i = 1; i <= NR; i++) if (i < s - 1 || i >= e) print l[i] }' "$pages/stopmo.1" >"$tmp/stopmo.1"
grep -q 'frame\\-log' "$tmp/stopmo.1" && fail "the page without --frame-log still has it"
"$bin/stopmo" --help >"$tmp/help"
[ "$(lacks "$tmp/help" "$tmp/stopmo.1")" = "--frame-log" ] ||
  fail "a page without --frame-log is not found out: '$(lacks "$tmp/help" "$tmp/stopmo.1")'"
# And one taken out of a command's section alone: --fps stays in import's.
awk '/^\.SS export/ { on = 1 } /^\.SS import/ { on = 0 } on && /fps/ { next } 1' "$pages/stopmo-movie.1" >"$tmp/stopmo-movie.1"
"$bin/stopmo-movie" export --help >"$tmp/help"
[ "$(lacks "$tmp/help" "$tmp/stopmo-movie.1" export)" = "--fps" ] ||
  fail "a section without --fps is not found out: '$(lacks "$tmp/help" "$tmp/stopmo-movie.1" export)'"

echo "man_pages: $failures failed"
[ "$failures" -eq 0 ]
