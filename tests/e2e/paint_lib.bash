# What the paint editor's whole-program scripts share; sourced after lib.bash.
convert_prog="$(dirname "${progs[0]}")/stopmo-convert"

# The frames' eight colours, in colour order: r g b each.
frame_palette="0 0 0 240 240 240 200 40 40 40 160 40 40 40 200 200 200 0 0 160 160 160 0 160"

# picture OUT.pic "C X0 Y0 X1 Y1" ...: a frame of these filled boxes (colour
# C) over colour 0, each colour keeping its number in the frame.
picture() {
  local out=$1
  shift
  if [ ! -f "$tmp/palette.pic" ]; then
    # A picture of all eight colours, whose colour map the others take.
    printf 'P3\n8 1\n255\n%s\n' "$frame_palette" >"$tmp/palette.ppm"
    boxes "0 0 0 39 199  1 40 0 79 199  2 80 0 119 199  3 120 0 159 199  4 160 0 199 199  5 200 0 239 199  6 240 0 279 199  7 280 0 319 199" |
      pnmtopng -palette="$tmp/palette.ppm" >"$tmp/palette.png"
    "$convert_prog" "$tmp/palette.png" "$tmp/palette.pic" || fail "no palette picture"
  fi
  boxes "$*" | pnmtopng >"$tmp/picture.png"
  "$convert_prog" --palette "$tmp/palette.pic" --no-dither "$tmp/picture.png" "$out" || fail "$out not made"
}
boxes() {
  awk -v pal="$frame_palette" -v rects="$1" 'BEGIN {
    split(pal, p, " "); m = split(rects, r, " ")
    for (k = 1; k + 4 <= m; k += 5) for (y = r[k+2]; y <= r[k+4]; y++) for (x = r[k+1]; x <= r[k+3]; x++) c[x, y] = r[k]
    print "P3"; print "320 200"; print "255"
    for (y = 0; y < 200; y++) { line = ""; for (x = 0; x < 320; x++) { i = c[x, y] * 3; line = line p[i+1] " " p[i+2] " " p[i+3] " " } print line }
  }'
}

# sheet N1 N2 ...: a sheet file of these entries at full speed.
sheet() {
  printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0'
  printf "\\x$(printf %02x $#)"
  printf '\0\0\x7f\xff'
  head -c 80 /dev/zero
  for n in "$@"; do printf "%s\\0%$((6 - ${#n}))s" "$n" | tr ' ' '\0'; done
}
# The sheet file's entries, blank-separated.
entries() {
  tail -c +117 "$1" | od -A n -v -t u1 | tr -s ' \n' '\n' | grep . |
    awk '{ rec = int((NR - 1) / 7); if ((NR - 1) % 7 == 0) v[rec] = ""; if ($1 >= 48 && $1 <= 57 && !done[rec]) v[rec] = v[rec] sprintf("%c", $1); else done[rec] = 1 }
         END { for (i = 0; i in v; i++) printf "%s%s", (i ? " " : ""), v[i] }'
}
# The file NAME in FOLDER, whatever its case.
has() { find "$1" -maxdepth 1 -iname "$2" 2>/dev/null | grep .; }

# rgb SHOT X Y: the pixel's "r g b".
rgb() { pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//'; }
# colours PICTURE X Y ...: a saved picture's colour numbers at these pixels
# (its colours are those of the frame palette), blank-separated.
colours() {
  local pic=$1
  shift
  "$convert_prog" "$pic" "$tmp/colours.png" >/dev/null || return
  pngtopnm "$tmp/colours.png" | pnmtoplainpnm | tail -n +4 | tr -s ' \n' '\n' | grep . |
    awk -v pts="$*" -v pal="$frame_palette" '{ v[NR - 1] = $1 }
      END { n = split(pts, q, " "); split(pal, p, " ")
        for (k = 1; k + 1 <= n; k += 2) {
          i = (q[k + 1] * 320 + q[k]) * 3; best = "?"
          for (c = 0; c < 8; c++) { d = 0; for (j = 0; j < 3; j++) { e = v[i + j] - p[3 * c + j + 1]; d += e < 0 ? -e : e }
            if (d < 24) { best = c; break } }
          printf "%s%s", (k > 1 ? " " : ""), best } }'
}
# The colour map of a saved picture, as bytes.
cmap() { local f=$1; od -A n -v -t x1 "$f" | tr -s ' \n' ' ' | grep -o '43 4d 41 50 .*' | cut -d' ' -f1-28; }

# The program on a script: run NAME PROG DRIVE SCRIPT leaves the run's folder in $d, its status in $rc.
run() {
  d="$tmp/$1"
  mkdir -p "$d"
  printf '%s\n' "$4" >"$d/script.txt"
  (cd "$d" && "$2" --headless --timeout 30 --drive "C=$3" --script script.txt --log log >out 2>err </dev/null)
  rc=$?
}

# Once the pointer is in the panel the mouse counts panel rows; it leaves
# the panel again over its top row. pc X Y: a click on the panel at screen
# (X, Y), from above it and back.
pc() { printf 'move %s 0\nwait 2\nclick %s %s\nwait 2\nmove %s 0\nwait 2\n' "$1" "$1" "$2" "$1"; }

cabinet="click 200 85
wait 10"
load="click 180 146
wait 10"
save="click 156 130
wait 10"
yes="click 189 119
wait 10"
leave_player="frames 20
move 20 180
wait 4
click 299 21
wait 10"
# The list's row R (0-15) picked on the main screen.
row() { printf 'click 62 %s\nwait 4\n' $((21 + 10 * $1)); }
pencil="click 126 36
wait 10"
brush="click 198 29
wait 10"
quit="click 280 90
wait 4
click 191 124
wait 10"
# The exit gadget, and the movie saved over itself before the program ends.
leave_editor="$(pc 308 188)
wait 10"
save_and_quit="$cabinet
$save
$yes
$quit"
# ended LABEL: the run ended as the program does (its script not cut short).
ended() { [ "$rc" -eq 0 ] || fail "$1: status $rc: $(head -c 300 "$d/err")"; }
# The movie NAME loaded from the filing cabinet, its playing stopped.
opened() { printf 'wait 10\n%s\ntype %s\n%s\n%s\n' "$cabinet" "$1" "$load" "$leave_player"; }
# A fresh drive C: for the run LABEL, with the title on it, in $drive.
fresh_drive() {
  drive="$tmp/c-$1"
  mkdir -p "$drive"
  cp "$title" "$drive/STPXT.PIC"
}

# The editor entered from the main screen's brush with the pointer at
# (198, 30), and again after leaving it.
enter="click 198 30
wait 10"
reenter="move 198 0
wait 2
move 198 30
wait 2
$enter"
# place SHOT C: what the panel's colour place of picture colour C shows.
place() { rgb "$1" $((228 + 20 * ($2 % 4))) $((168 + 20 * ($2 / 4))); }
# expect SHOT COLOUR "X Y" ...: each pixel shows picture colour COLOUR.
expect() {
  local shot=$1 c=$2 want
  shift 2
  want=$(place "$shot" "$c")
  for p in "$@"; do
    # shellcheck disable=SC2086
    [ "$(rgb "$shot" $p)" = "$want" ] || fail "$label: ($p) of $(basename "$shot") is $(rgb "$shot" $p), not colour $c ($want)"
  done
}
# above_panel SHOT: the shot without the panel's rows, beside it; prints its path.
above_panel() { pngtopnm "$1" | pnmcut 0 0 320 156 | pnmtopng >"${1%.png}-picture.png"; echo "${1%.png}-picture.png"; }
same_picture() { cmp -s "$(above_panel "$1")" "$(above_panel "$2")"; }
# ran NAME STATUS: the run NAME is looked at (d, label), its status first.
ran() {
  d="$tmp/$1"
  label=$1
  [ "$rc" -eq "$2" ] || fail "$label: status $rc, not $2: $(head -c 300 "$d/err")"
}
# pr X Y: a click of the right button on the panel at screen (X, Y).
pr() { printf 'move %s 0\nwait 2\nmove %s %s\nwait 2\npress right\nrelease right\nwait 4\nmove %s 0\nwait 2\n' "$1" "$1" "$2" "$1"; }
colour() { pc $((228 + 20 * ($1 % 4))) $((168 + 20 * ($1 / 4))); }
# The pointer rests over the panel while a shot is taken, and comes back.
park="move 120 0
wait 2
move 120 190
wait 4"
back="move 120 0
wait 2"
# shot_parked NAME: a shot with the pointer out of the picture.
shot_parked() { printf '%s\nshot %s\n%s\n' "$park" "$1" "$back"; }
