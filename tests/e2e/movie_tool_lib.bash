# What stopmo-movie's whole-program scripts share; sourced after lib.bash.
# The tools, the tests' own movie PLAY (four frames, a blank entry, at a
# quarter speed) on the drive $drive, and a folder of its pictures with a
# file that is no picture.
bin="$(dirname "${progs[0]}")"
movie_tool="$bin/stopmo-movie"
convert_tool="$bin/stopmo-convert"
prog="${progs[0]}"

# --- the tests' own movie ------------------------------------------------------
# Its pictures (lib.bash's sky_movie).
gen="$tmp/gen"
sky_movie "$gen"
# sheet FILE KNOB ENTRIES...: an exposure sheet at that speed slider position.
sheet() {
  local file=$1 knob=$2
  shift 2
  { printf 'Stopix_Cam  AMIGA_PC\0\0\0\0\0\x65\0\0\0\x01\0'
    printf "\\x$(printf %02x $#)\\0\\0\\x$(printf %02x $((knob >> 8)))\\x$(printf %02x $((knob & 255)))"
    head -c 80 /dev/zero
    for e in "$@"; do printf '%s\0\0\0\0\0\0' "$e"; done; } >"$file"
}
# movie DIR NAME KNOB ENTRIES...: the movie folder DIR/NAME.SXM of those frames.
movie() {
  local dir=$1 name=$2 knob=$3
  shift 3
  mkdir -p "$dir/$name.SXM"
  for i in 1 2 3 4; do "$convert_tool" "$gen/f$i.png" "$dir/$name.SXM/$name$i.PIC" || fail "frame $i not made"; done
  "$convert_tool" "$gen/bkg.png" "$dir/$name.SXM/$name.BKG" || fail "background not made"
  sheet "$dir/$name.SXM/$name.XSH" "$knob" "$@"
}
# same A B: two pictures show the same pixels.
same() { cmp -s <(pngtopnm "$1") <(pngtopnm "$2"); }
# loads DRIVE NAME: the program loads the movie NAME from the drive's root;
# the log is left in DRIVE.log.
loads() {
  cp "$title" "$1/STPXT.PIC"
  printf 'wait 10\nclick 200 85\nwait 10\ntype %s\nclick 180 146\nwait 10\n' "$2" >"$1.txt"
  (cd "$1" && "$prog" --headless --timeout 20 --drive "C=$1" --script "$1.txt" --log "$1.log" >/dev/null 2>&1 </dev/null)
}

# The movie every script starts from, at a quarter speed (slider 8192):
# each exposure stands for four passes; the third is blank.
drive="$tmp/play"
movie "$drive" PLAY 8192 1 2 0 3 4
mkdir -p "$tmp/pictures" "$tmp/imp"
for i in 1 2 3 4; do cp "$gen/f$i.png" "$tmp/pictures/p$i.png"; done
echo "no picture" >"$tmp/pictures/readme.txt"
