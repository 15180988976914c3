#!/usr/bin/env bash
# stopmo-movie through whole runs: the check names each kind of damage with
# the program's texts; failed exports leave nothing behind; the command line.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/movie_tool_lib.bash"

# --- the check names each kind of damage -----------------------------------------
# name damage expected-line
while IFS='@' read -r name damage want; do
  d="$tmp/damage"
  rm -rf "$d"
  movie "$d" "$name" 32767 1 2 3 4
  (cd "$d/$name.SXM" && eval "$damage")
  "$movie_tool" check "$d/$name.SXM" >"$tmp/said" 2>&1
  rc=$?
  case "$want" in unused:* | "result: the program loads"*) ok=0 ;; *) ok=1 ;; esac
  [ "$rc" -eq "$ok" ] || fail "$name: check exited $rc, not $ok"
  grep -qxF -- "$want" "$tmp/said" || fail "$name: '$want' not in: $(cat "$tmp/said")"
done <<'CASES'
MISS@rm MISS3.PIC@missing: MISS3.PIC: Picture not found.
CUT@head -c 300 CUT2.PIC >x && mv x CUT2.PIC@damaged: CUT2.PIC: Bad IFF file.
NOBKG@rm NOBKG.BKG@missing: NOBKG.BKG: Picture not found.
SIZE@pngtopnm ../../gen/f1.png | pamcut -width 200 | ppmtoilbm -fixplanes 3 >SIZE4.PIC 2>/dev/null@wrong size: SIZE4.PIC: Picture has wrong size.
PLANES@pngtopnm ../../gen/f1.png | ppmtoilbm -fixplanes 4 >PLANES1.PIC 2>/dev/null@wrong colours: PLANES1.PIC: Picture has wrong number of colors.
HEAD@printf 'stopix_cam  AMIGA_PC' | dd of=HEAD.XSH conv=notrunc 2>/dev/null@damaged: HEAD.XSH: Not an STPX file. (0 entries could be read)
SHORT@head -c 130 SHORT.XSH >x && mv x SHORT.XSH@damaged: SHORT.XSH: Not an STPX file. (2 entries could be read)
NOXSH@rm NOXSH.XSH@missing: NOXSH.XSH: File not found.
EXTRA@cp EXTRA1.PIC EXTRA9.PIC@unused: EXTRA9.PIC: no entry shows frame 9
EMPTY@sheet EMPTY.XSH 32767@result: the program loads the movie whole: its background, no exposures
BARE@sheet BARE.XSH 32767 && rm BARE.BKG@missing: BARE.BKG: Picture not found.
CASES

# --- failed exports leave nothing behind ---------------------------------------------
mkdir -p "$tmp/outdir"
movie "$tmp/bad" BAD 32767 1 2 3 4
rm "$tmp/bad/BAD.SXM/BAD2.PIC"
for out in a.gif a.mp4 frames/ a.png new/frames/ new/a.png; do
  "$movie_tool" export "$tmp/bad/BAD.SXM" "$tmp/outdir/$out" >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "export of a damaged movie to $out exited $rc, not 1"
  grep -q "BAD2.PIC: Picture not found." "$tmp/err" || fail "export to $out did not say why: $(cat "$tmp/err")"
  [ -z "$(ls "$tmp/outdir")" ] || fail "export to $out left $(ls "$tmp/outdir" | tr '\n' ' ')"
done

# A write that fails on the way (here: a file size limit) says why and
# leaves no part of the output, nor of the temporary files.
for out in a.gif a.mp4 frames/ new/frames/ A.SXM; do
  set -- export "$drive/PLAY.SXM" "$tmp/outdir/$out" --scale 8
  [ "$out" = A.SXM ] && set -- import "$tmp/pictures" "$tmp/outdir/$out"
  what=$1
  ( ulimit -f 1; trap '' XFSZ; exec "$movie_tool" "$@" ) >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$what to $out past the size limit exited $rc, not 1"
  grep -q "File too large\|Error while saving file" "$tmp/err" || fail "$what to $out did not say why: $(cat "$tmp/err")"
  [ -z "$(ls "$tmp/outdir")" ] || fail "$what to $out left $(ls "$tmp/outdir" | tr '\n' ' ')"
done

# An export ended by a signal on the way (a Ctrl-C, a closed terminal)
# leaves nothing either, and the tool ends by that signal. The export is
# long (240 exposures eight times the size), the signal comes as soon as
# its temporary output is there.
movie "$tmp/long" LONG 32767 $(for i in $(seq 60); do printf '1 2 3 4 '; done)
for out in a.mp4 frames/; do
  "$movie_tool" export "$tmp/long/LONG.SXM" "$tmp/outdir/$out" --scale 8 >/dev/null 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 400); do [ -n "$(ls "$tmp/outdir")$(ls "$tmp/outdir/frames" 2>/dev/null)" ] && break; sleep 0.05; done
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 143 ] || fail "export to $out ended by a signal exited $rc, not 143"
  grep -q "interrupted" "$tmp/err" || fail "export to $out ended by a signal did not say so: $(cat "$tmp/err")"
  rmdir "$tmp/outdir/frames" 2>/dev/null
  [ -z "$(ls "$tmp/outdir")" ] || fail "export to $out ended by a signal left $(ls "$tmp/outdir" | tr '\n' ' ')"
  rm -rf "${tmp:?}/outdir/"*
done

# --- the command line -----------------------------------------------------------------
for cmd in "" export import check; do
  "$movie_tool" $cmd --help >"$tmp/said" 2>&1 && grep -q "Usage: stopmo-movie" "$tmp/said" || fail "$cmd --help"
  "$movie_tool" $cmd --version >"$tmp/said" 2>&1 && grep -q "^stopmo-movie [0-9]" "$tmp/said" || fail "$cmd --version"
done
while read -r args; do
  # shellcheck disable=SC2086
  "$movie_tool" $args >/dev/null 2>&1
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
done <<CASES
bogus
export $drive/PLAY.SXM $tmp/outdir/a.avi
export $drive/PLAY.SXM $tmp/outdir/a.gif --fps 12 --speed 1
export $drive/PLAY.SXM $tmp/outdir/a.gif --scale 0
export $drive/PLAY.SXM $tmp/outdir/a.mp4 --once
export $drive/PLAY.SXM
import $tmp/pictures $tmp/outdir/SEVENCH.SXM
import $tmp/pictures $tmp/outdir/A.B.SXM
import $tmp/pictures $tmp/outdir/a.gif
import $tmp/pictures $tmp/outdir/A.SXM --max 500
check
CASES

echo "movie_tool: $failures failed"
[ "$failures" -eq 0 ]
