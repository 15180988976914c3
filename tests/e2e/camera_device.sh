#!/usr/bin/env bash
# A camera device at /dev/video0 through both programs, answered by the
# stand-in V4L2 device preloaded into them: --camera list, captures in YUYV
# and MJPEG (the camera taken for each visit of the capture screen and let
# go after it), and a camera that is denied, busy, sends broken pictures or
# nothing the card can take, each refused or passed over with its reason.
set -u
source "$(dirname "$0")/lib.bash"

bin=$(dirname "${progs[0]}")
standin="$bin/tests/stopmo-standin-v4l2.so"
[ -f "$standin" ] || { echo "FAIL: no stand-in device at $standin"; exit 1; }

# The camera's picture as the stand-in makes it, for its JPEGs: eight grey
# bands from top to bottom, the right half in reverse.
awk 'BEGIN { print "P2 640 480 255"; for (y = 0; y < 480; y++) { row = "";
       for (x = 0; x < 640; x++) { b = int(y * 8 / 480); if (x >= 320) b = 7 - b; row = row " " b * 36 }
       print row } }' | pnmtojpeg >"$tmp/bands.jpg"

# camera NAME LINES...: a device configuration in $tmp/NAME.conf.
camera() {
  local name=$1
  shift
  { printf 'formats=YUYV MJPG\nsizes=320x240 640x480 1280x720\nrates=30 15\ncurrent=1280x720\ncurrent_rate=10\n'
    printf 'jpeg=%s\ntrace=%s\n' "$tmp/bands.jpg" "$tmp/$name.trace"
    printf '%s\n' "$@"; } >"$tmp/$name.conf"
}
# through CONF PROG ARGS...: the program with the device behind it.
through() {
  local conf=$1
  shift
  STOPMO_STANDIN_V4L2="$tmp/$conf.conf" LD_PRELOAD="$standin" "$@"
}

# drive NAME: a fresh drive with the driver file on it.
drive() {
  local d
  d=$(fresh "$1")
  cp "$bin/generated/k_card.drv" "$d/K_CARD.DRV"
  echo "$d"
}

# devrun NAME PROG DRIVE SCRIPT: run (lib.bash) with the device of $tmp/NAME.conf.
devrun() {
  STOPMO_STANDIN_V4L2="$tmp/$1.conf" LD_PRELOAD="$standin" run "$@" --camera /dev/video0
}

# --- the listing -------------------------------------------------------------
camera webcam
camera ranges 'sizes=stepwise 192x144 1920x1080 48x36' 'rates=stepwise 1/60 1/5 1/600'
camera depth 'formats=Z16'
declare -A uses=([webcam]='    the card uses yuyv422 640x480 at 30 fps' [ranges]='    the card uses yuyv422 624x468 at 30 fps'
                 [depth]='    nothing the card can take')
for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  for conf in webcam ranges depth; do
    through "$conf" "$prog" --camera list >"$tmp/list" 2>"$tmp/err" </dev/null || fail "$name list $conf: status $?"
    grep -qx '  /dev/video0  "Stand-in Camera" (standin)' "$tmp/list" || fail "$name list $conf: no device: $(cat "$tmp/list")"
    grep -qxF "${uses[$conf]}" "$tmp/list" || fail "$name list $conf: not '${uses[$conf]}': $(cat "$tmp/list")"
  done
done

# --- captures ----------------------------------------------------------------
panel() { printf 'move %d %d\nclick %d %d\nwait 6\n' "$1" $((157 + $2)) "$1" "$2"; }
visit() {
  printf 'click 274 35\nwait 10\n'
  panel 236 21   # grab at eight greys
  printf 'shot %s\n' "$1"
  panel 294 21   # leave
  printf 'move 50 50\nwait 4\n'
}
script=$(printf 'wait 10\nmove 50 50\nwait 4\n'; visit first.png; visit second.png; echo "$bye")
# grey SHOT X Y: the grey of a pixel (0..255).
grey() { pngtopnm "$1" | pnmcut "$2" "$3" 1 1 | ppmtopgm | pnmtoplainpnm | tail -n 1 | tr -d ' '; }

for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  for format in YUYV MJPG; do
    what="$name $format"
    camera "$name-$format" "formats=$format"
    rm -f "$tmp/$name-$format.trace"
    devrun "$name-$format" "$prog" "$(drive "$name-$format")" "$script"
    d="$tmp/$name-$format"
    [ "$rc" -eq 0 ] || fail "$what: status $rc: $(head -c 300 "$d/err")"
    grep -q '^alert' "$d/log" && fail "$what: an alert: $(grep '^alert' "$d/log")"
    mode="card source /dev/video0 $([ $format = YUYV ] && echo yuyv422 || echo mjpeg) 640x480 at 30 fps"
    [ "$(grep -cxF "$mode" "$d/log")" -eq 2 ] || fail "$what: not '$mode' for each visit: $(grep card "$d/log")"
    [ "$(grep -cx 'card source let go: /dev/video0' "$d/log")" -eq 2 ] || fail "$what: not let go after each visit"
    trace="$tmp/$name-$format.trace"
    [ "$(grep -c "^streamon $format 640x480 1/30$" "$trace")" -eq 2 ] || fail "$what: not streamed twice: $(cat "$trace")"
    tail -n 1 "$trace" | grep -q '^close' || fail "$what: the camera is held to the end: $(tail -n 3 "$trace")"
    # Dark top left, light top right, and the reverse lower down.
    for shot in first second; do
      s="$d/$shot.png"
      [ "$(grey "$s" 40 8)" -lt 60 ] && [ "$(grey "$s" 280 8)" -gt 190 ] &&
        [ "$(grey "$s" 40 152)" -gt 150 ] && [ "$(grey "$s" 280 152)" -lt 90 ] ||
        fail "$what: the $shot grab does not show the camera's bands"
    done
  done
done

# --- faults ----------------------------------------------------------------
# stopmo looks for the card at the capture button and is refused there
# (alert 4); stopmodr opens the screen and is refused at the grab (alert 5).
declare -A refused=(
  [stopmo]="$(printf 'wait 10\nclick 274 35\nwait 10\n'; at 162 187 6; echo; echo "$bye")"
  [stopmodr]="$(printf 'wait 10\nclick 274 35\nwait 10\n'; panel 236 21; at 162 187 6; echo; panel 294 21
               printf 'move 50 50\nwait 4\n'; echo "$bye")")
declare -A alert=([stopmo]=4 [stopmodr]=5)
declare -A fault=(
  [denied]='open=denied|cannot open: permission denied (is your user in the video group?)'
  [busy]='open=busy|cannot open: busy (another program may be using it)'
  [streaming]='busy_at=reqbufs|cannot open: busy (another program may be using it)'
  [depth]='formats=Z16|nothing the card can take: it sends Z16'
)
for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  for f in "${!fault[@]}"; do
    line=${fault[$f]%%|*} why=${fault[$f]#*|}
    camera "$name-$f" "$line"
    devrun "$name-$f" "$prog" "$(drive "$name-$f")" "${refused[$name]}"
    d="$tmp/$name-$f"
    [ "$rc" -eq 0 ] || fail "$name $f: status $rc: $(head -c 300 "$d/err")"
    grep -qx "alert ${alert[$name]}" "$d/log" || fail "$name $f: not refused with alert ${alert[$name]}: $(grep alert "$d/log")"
    grep -qxF "$name: no video signal: /dev/video0: $why" "$d/err" || fail "$name $f: the console says: $(cat "$d/err")"
    grep -qxF "card no signal: /dev/video0: $why" "$d/log" || fail "$name $f: the log does not say why"
  done

  # Broken pictures: passed over, counted, said once for each opening (the
  # two visits), and the grabs go on.
  camera "$name-broken" 'damaged_first=3'
  devrun "$name-broken" "$prog" "$(drive "$name-broken")" "$script"
  d="$tmp/$name-broken"
  [ "$rc" -eq 0 ] || fail "$name broken: status $rc: $(head -c 300 "$d/err")"
  grep -q '^alert' "$d/log" && fail "$name broken: an alert: $(grep '^alert' "$d/log")"
  [ "$(sort -u "$d/err")" = "$name: /dev/video0: 3 damaged frames skipped" ] && [ "$(wc -l <"$d/err")" -eq 2 ] ||
    fail "$name broken: the console says: $(cat "$d/err")"
done

echo "camera_device: $failures failed"
[ "$failures" -eq 0 ]
