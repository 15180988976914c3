#!/usr/bin/env bash
# stopmo-convert against netpbm's ILBM tools: pictures made elsewhere come
# out as the same pixels, ours read back elsewhere as the same pixels, a
# photo-like picture becomes a fair 8-colour background, and damaged or
# missing inputs fail with the program's texts and leave nothing behind.
set -u
conv="$(cd "$(dirname "$1")" && pwd)/stopmo-convert"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A W x H plain PPM whose pixel (x, y) has colour ((x + 3y + 5(x/8) + y/7) mod N)
# of the table given as "r g b|r g b|...".
pattern() {
  awk -v w="$1" -v h="$2" -v table="$3" 'BEGIN {
    n = split(table, c, "|"); print "P3\n" w " " h "\n255"
    for (y = 0; y < h; y++) for (x = 0; x < w; x++) print c[(x + 3 * y + 5 * int(x / 8) + int(y / 7)) % n + 1] }' |
    ppmtoppm
}
# The colour map of a picture we wrote: 24 bytes from offset 48, in hex.
cmap() { od -A n -t x1 -j 48 -N 24 "$1" | tr -d ' \n'; }

# Guns of 0, 85, 170 and 255 are what the adapter shows exactly.
SHOWN16="0 0 0|255 0 0|0 170 0|0 0 255|255 255 0|85 85 85|0 255 255|255 255 255|170 0 0|0 85 0|0 0 170|170 170 0|170 170 170|85 0 85|0 85 85|255 170 85"

# --- pictures made by other programs come out as the same pixels ------------
# planes rows ppmtoilbm-options
while read -r planes rows opts; do
  colours=$((1 << planes))
  table=$(echo "$SHOWN16" | cut -d'|' -f1-$colours)
  pattern 320 "$rows" "$table" >src.ppm
  # shellcheck disable=SC2086
  ppmtoilbm -fixplanes "$planes" $opts src.ppm >made.lbm 2>/dev/null
  if ! "$conv" made.lbm made.png 2>err.txt; then
    fail "$planes-plane ILBM ($rows rows, $opts): $(cat err.txt)"
    continue
  fi
  pamcut -height 200 src.ppm >want.ppm
  pngtopam made.png | cmp -s - want.ppm || fail "$planes-plane ILBM ($rows rows, $opts) differs as PNG"
done <<'CASES'
3 200 -compress
1 200 -nocompress
4 210 -compress
CASES

# --- an 8-colour PNG is taken exactly ----------------------------------------
EXACT="100 37 200|1 2 3|250 251 252|0 0 0|200 10 10|10 200 10|127 128 129|60 60 60"
pattern 320 200 "$EXACT" >eight.ppm
pnmtopng -force eight.ppm >rgb.png
for form in ILBM STPX; do
  flag=; [ "$form" = ILBM ] && flag=--ilbm
  "$conv" $flag rgb.png "rgb_$form.PIC" 2>err.txt || fail "RGB PNG to $form: $(cat err.txt)"
  [ "$(head -c 12 "rgb_$form.PIC" | tail -c 4)" = "$form" ] || fail "form type is not $form"
done
ilbmtoppm rgb_ILBM.PIC 2>/dev/null | cmp -s - eight.ppm || fail "ILBM written from an RGB PNG reads back changed"
# Our own form differs from the one for other programs in the form type only.
[ "$(cmp -l rgb_ILBM.PIC rgb_STPX.PIC | awk '{print $1}' | tr '\n' ' ')" = "9 10 11 12 " ] ||
  fail "--ilbm changes more than the form type"

# An indexed PNG keeps its colour numbers: colour 0 stays colour 0.
printf 'P3\n8 1\n255\n%s\n' "$(echo "$EXACT" | tr '|' ' ')" >order.ppm
pnmtopng -palette=order.ppm eight.ppm >indexed.png
"$conv" --ilbm indexed.png indexed.lbm 2>err.txt || fail "indexed PNG: $(cat err.txt)"
want=$(printf '%02x' $(echo "$EXACT" | tr '|' ' ') | tr -d '\n')
[ "$(cmap indexed.lbm)" = "$want" ] || fail "indexed PNG's colour order not kept: $(cmap indexed.lbm)"
ilbmtoppm indexed.lbm 2>/dev/null | cmp -s - eight.ppm || fail "ILBM written from an indexed PNG reads back changed"

# --- larger and smaller pictures are fitted and reduced ------------------------
# A photo-like scene: sky gradient, a sun with a halo, shaded hills, a house.
awk 'function c(v) { return v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5) }
BEGIN { W = 640; H = 480; print "P3\n" W " " H "\n255"
  for (y = 0; y < H; y++) for (x = 0; x < W; x++) {
    t = y / H; r = 70 + 120 * t; g = 120 + 90 * t; b = 230 - 40 * t
    d = sqrt((x - 480) ^ 2 + (y - 110) ^ 2)
    if (d < 45) { r = 255; g = 235; b = 120 }
    else if (d < 110) { a = (110 - d) / 65 * 0.6; r += (255 - r) * a; g += (220 - g) * a; b += (150 - b) * a }
    hill = 300 + 40 * sin(x / 70) + 25 * sin(x / 23 + 1)
    if (y > hill) { s = (y - hill) / (H - hill); r = 40 + 60 * s; g = 120 + 70 * s - 40 * sin(x / 37); b = 40 + 20 * s }
    if (x > 120 && x < 260 && y > 240 && y < 340) { r = 200 - (x - 120) * 0.4; g = r - 10; b = 170 - (x - 120) * 0.3 }
    if (y > 180 && y <= 240 && x > 110 + 240 - y && x < 270 - 240 + y) { r = 170 - (240 - y); g = 40; b = 30 }
    print c(r), c(g), c(b) } }' | ppmtoppm >photo.ppm
pamscale -width 64 -height 48 photo.ppm >small.ppm
# name options min-PSNR bars(left width)
while read -r name opts least bar; do
  [ "$opts" = - ] && opts=
  pnmtopng "$name.ppm" >"$name.png"
  # shellcheck disable=SC2086
  if ! "$conv" $opts "$name.png" "$name.bkg" 2>err.txt || ! "$conv" "$name.bkg" "$name-back.png" 2>>err.txt; then
    fail "$name $opts: $(cat err.txt)"
    continue
  fi
  [ "$(od -A n -t u1 -j 28 -N 1 "$name.bkg" | tr -d ' ')" = 3 ] || fail "$name $opts: not 3 planes"
  pngtopam "$name-back.png" >back.ppm
  pamscale -xyfit 320 200 "$name.ppm" | pnmpad -black -width 320 -halign 0.5 >ref.ppm
  psnr=$(pnmpsnr -machine ref.ppm back.ppm 2>/dev/null | awk '{print int($1)}')
  [ "${psnr:-0}" -ge "$least" ] || fail "$name $opts: luma PSNR ${psnr:-?} dB, wanted $least"
  if [ "$bar" -gt 0 ]; then
    for left in 0 $((320 - bar)); do
      [ "$(pamcut -left $left -width "$bar" back.ppm | ppmhist -noheader | awk '{print $1,$2,$3}')" = "0 0 0" ] ||
        fail "$name $opts: the bar at $left is not all black"
    done
    [ "$(cmap "$name.bkg" | head -c 6)" = 000000 ] || fail "$name $opts: colour 0 is not black"
  fi
done <<'CASES'
photo - 21 26
photo --no-dither 21 26
small - 20 0
CASES

# Onto the colours of another picture: those colours, as they are in its file.
"$conv" --palette photo.bkg small.png onto.pic 2>err.txt || fail "--palette: $(cat err.txt)"
[ "$(cmap onto.pic)" = "$(cmap photo.bkg)" ] || fail "--palette: colour map not taken over"
# A picture out as a PNG and back in onto its own colours is the same file.
"$conv" --palette photo.bkg photo-back.png again.bkg 2>err.txt || fail "--palette round trip: $(cat err.txt)"
cmp -s photo.bkg again.bkg || fail "a picture through PNG and back onto its colours is not the same file"
# A flat grey between the two colours of a 1-plane picture: dithered, both show.
pattern 320 200 "0 0 0|255 255 255" >bw.ppm
ppmtoilbm -fixplanes 1 bw.ppm >bw.lbm 2>/dev/null
pattern 320 200 "120 120 120" | pnmtopng >grey.png
for opts in "" --no-dither; do
  # shellcheck disable=SC2086
  "$conv" --palette bw.lbm $opts grey.png grey.pic 2>err.txt && "$conv" grey.pic grey.png.png 2>>err.txt ||
    fail "--palette bw.lbm $opts: $(cat err.txt)"
  n=$(pngtopam grey.png.png | ppmhist -noheader | wc -l)
  want=2; [ -n "$opts" ] && want=1
  [ "$n" -eq "$want" ] || fail "grey onto black and white ${opts:-dithered}: $n colours, wanted $want"
done

# --- failures: the program's texts, status 1, nothing written -----------------
pattern 200 200 "0 0 0|255 255 255" | ppmtoilbm -fixplanes 1 >narrow.lbm 2>/dev/null
ppmtoilbm -fixplanes 5 eight.ppm >five.lbm 2>/dev/null
head -c 600 rgb_STPX.PIC >cut.pic
cp rgb.png notiff.pic
head -c 300 rgb.png >cut.png
mkdir out
# in out text...
while IFS='|' read -r in out text; do
  echo old >"out/$out"
  before=$(ls out)
  "$conv" $in "out/$out" >/dev/null 2>err.txt
  got=$?
  [ "$got" -eq 1 ] || fail "$in -> $out exited $got, not 1"
  grep -qF -- "$text" err.txt || fail "$in -> $out: said '$(cat err.txt)', not '$text'"
  [ "$(cat "out/$out")" = old ] || fail "$in -> $out: the old output was touched"
  [ "$(ls out)" = "$before" ] || fail "$in -> $out: left $(ls out | tr '\n' ' ')"
done <<'CASES'
missing.pic|a.png|Picture not found.
missing.png|a.pic|Picture not found.
cut.pic|a.png|Bad IFF file.
notiff.pic|a.png|Bad IFF file.
narrow.lbm|a.png|Picture has wrong size.
five.lbm|a.png|Picture has wrong number of colors.
cut.png|a.pic|Bad PNG file
--palette missing.pic rgb.png|a.pic|Picture not found.
--palette five.lbm rgb.png|a.pic|Picture has wrong number of colors.
rgb.png|a+b.pic|DOS does not take this name.
CASES

# --- the command line ------------------------------------------------------------
"$conv" --help >out.txt 2>&1 && grep -q "Usage: stopmo-convert" out.txt || fail "--help"
for bad in "" "rgb.png" "--bogus rgb.png a.pic" "rgb.png b.png" "rgb.png a.gif" "cut.pic a.pic" \
           "--palette" "--ilbm rgb_STPX.PIC a.png" "--palette rgb.png rgb.png a.pic"; do
  # shellcheck disable=SC2086
  "$conv" $bad >/dev/null 2>err.txt
  got=$?
  [ "$got" -eq 2 ] || fail "'$bad' exited $got, not 2"
done

[ "$failures" -eq 0 ] && echo "convert: all checks passed"
exit $((failures > 0))
