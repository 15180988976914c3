#!/usr/bin/env bash
# An install into a folder of its own: every command in bin/ answers
# --version, the manual pages read cleanly, the desktop entry is valid, the
# icons are there, and the installed program finds its video module.
set -u
source "$(dirname "$0")/lib.bash"

bin=$(dirname "${progs[0]}")
inst="$tmp/inst"
cmake --install "$bin" --prefix "$inst" >"$tmp/install.out" 2>&1 || fail "cmake --install: $(tail -n 3 "$tmp/install.out")"

for cmd in stopmo stopmodr stopmo-convert; do
  [ -x "$inst/bin/$cmd" ] || fail "no $cmd in bin/"
done
for cmd in "$inst"/bin/*; do
  name=$(basename "$cmd")
  out=$("$cmd" --version 2>&1)
  [[ "$out" =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "installed $name --version said '$out'"
  [ -f "$inst/share/man/man1/$name.1" ] || fail "no manual page for $name"
done

# Pages are read as man reads them, from the top of the manual.
for page in "$inst"/share/man/man1/*.1; do
  (cd "$inst/share/man" && MANWIDTH=80 man --warnings -l "man1/$(basename "$page")" >"$tmp/page" 2>"$tmp/page.err")
  rc=$?
  [ "$rc" -eq 0 ] || fail "man -l $(basename "$page") exited $rc"
  [ -s "$tmp/page.err" ] && fail "man -l $(basename "$page"): $(head -c 300 "$tmp/page.err")"
  [ "$(wc -l <"$tmp/page")" -gt 20 ] || fail "$(basename "$page") is nearly empty"
done
(cd "$inst/share/man" && MANWIDTH=80 man -l man1/stopmo.1) >"$tmp/stopmo.txt" 2>/dev/null
for section in OPTIONS KEYS SCRIPTS FILES; do
  grep -q "^$section" "$tmp/stopmo.txt" || fail "man stopmo has no $section"
done
grep -q -- '--camera' "$tmp/stopmo.txt" || fail "man stopmo does not list the options"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$inst/share/applications/stopmo.desktop" >"$tmp/validate" 2>&1 ||
    fail "desktop entry: $(cat "$tmp/validate")"
else
  fail "no desktop-file-validate (scripts/setup.sh installs it)"
fi
for size in 48 128 256; do
  icon="$inst/share/icons/hicolor/${size}x$size/apps/stopmo.png"
  [ "$(pngtopnm "$icon" 2>/dev/null | head -c 20 | sed -n 2p)" = "$size $size" ] || fail "no $size-pixel icon"
done
for f in STPXT.PIC K_CARD.DRV; do
  [ -s "$inst/share/stopmo/$f" ] || fail "no $f in share/stopmo"
done

# A picture only FFmpeg reads: the installed program must load its module
# from lib/stopmo, not from the build tree.
ppmmake rgb:80/80/80 64 40 | ppmtopgm >"$tmp/grey.pgm"
mkdir -p "$tmp/c"
printf 'wait 10\nclick 274 35\nwait 10\nmove 294 178\nclick 294 21\nwait 6\nmove 50 50\nwait 4\nclick 280 90\nwait 4\nclick 191 124\nwait 10\n' \
  >"$tmp/script.txt"
XDG_DATA_HOME="$tmp/home" "$inst/bin/stopmo" --headless --timeout 20 --camera "$tmp/grey.pgm" \
  --script "$tmp/script.txt" --log "$tmp/log" >"$tmp/out" 2>"$tmp/err" </dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "installed stopmo: status $rc: $(head -c 300 "$tmp/err")"
grep -q '^card no signal' "$tmp/log" && fail "installed stopmo: $(grep '^card no signal' "$tmp/log")"
grep -q '^alert' "$tmp/log" && fail "installed stopmo: $(grep '^alert' "$tmp/log")"

# Without the module such a source has no signal, and says what is missing.
rm "$inst/lib/stopmo/stopmo-video.so"
XDG_DATA_HOME="$tmp/home" "$inst/bin/stopmo" --headless --timeout 20 --camera "$tmp/grey.pgm" \
  --script "$tmp/script.txt" --log "$tmp/log" >"$tmp/out" 2>"$tmp/err" </dev/null
grep -q "^stopmo: no video signal: $tmp/grey.pgm: video files and cameras need stopmo-video.so" "$tmp/err" ||
  fail "installed stopmo without its module: '$(cat "$tmp/err")'"

echo "install: $failures failed"
[ "$failures" -eq 0 ]
