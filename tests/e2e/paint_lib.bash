# What the paint editor's whole-program scripts share, sourced after
# lib.bash: the editor entered from the main screen's brush, the pixels of
# shots, and the panel's clicks.

prog=${progs[0]}  # the editor is the same in both programs
enter="click 198 30
wait 10"
leave="move 308 0
wait 2
click 308 188
wait 12"
# Into the editor again after leaving it, the pointer at (198, 30).
reenter="move 198 0
wait 2
move 198 30
wait 2
$enter"

# rgb SHOT X Y: the pixel's "r g b".
rgb() { pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | pnmtoplainpnm | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ $//'; }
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
# picture SHOT: the shot without the panel's rows, beside it; prints its path.
picture() { pngtopnm "$1" | pnmcut 0 0 320 156 | pnmtopng >"${1%.png}-picture.png"; echo "${1%.png}-picture.png"; }
same_picture() { cmp -s "$(picture "$1")" "$(picture "$2")"; }
# The status the run ended with.
status() { [ "$rc" -eq "$1" ] || fail "$label: status $rc, not $1: $(head -c 300 "$d/err")"; }
# ran NAME STATUS: the run NAME is looked at (d, label), its status first.
ran() {
  d="$tmp/$1"
  label=$1
  status "$2"
}

# Once the pointer is in the panel the mouse counts panel rows; it leaves
# the panel again over its top row. pc X Y: a click on the panel at screen
# (X, Y), from above it and back; pr X Y: the same with the right button.
pc() { printf 'move %s 0\nwait 2\nclick %s %s\nwait 2\nmove %s 0\nwait 2\n' "$1" "$1" "$2" "$1"; }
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
# A loaded movie plays at once: its panel's exit, counted from the strip's
# top once the pointer is in it.
leave_player="frames 20
move 20 180
wait 2
click 299 21
wait 10"
