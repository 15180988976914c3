#!/usr/bin/env bash
# The paint editor in a real window under Xvfb, with absolute moves and
# quick clicks (window_lib.bash): the colour places choose colours, a tap
# with freehand leaves a dot, a tap stamps a carried clip, and the exit
# gives the main screen back; the movie saved shows each.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"
source "$(dirname "$0")/window_lib.bash"

drive=$(fresh window)
open_window "$drive"
# The editor on the background: colour 6 and a freehand dot at (100, 60);
# a colour-3 block cut out and stamped with a tap at (60, 120); the exit.
tap 198 29
tap 268 188
tap 22 168
tap 100 60
tap 288 168
tap 29 195
drag 150 20 190 50
tap 82 168
drag 155 25 175 45
to 80 110
tap 60 120
tap 308 188
# Saved as WIN.
tap 200 85
typed WIN
tap 156 130
quit

bkg=$(has "$drive/WIN.SXM" WIN.BKG) || fail "no background"
if [ -n "$bkg" ]; then
  paper=$(rgb_of "$bkg" 300 150)
  near "$paper" "$(entry "$bkg" 6)" || near "$paper" "$(entry "$bkg" 3)" && fail "colours 3 or 6 look like the paper"
  near "$(rgb_of "$bkg" 100 60)" "$(entry "$bkg" 6)" || fail "the tap left no dot of colour 6: $(rgb_of "$bkg" 100 60), not $(entry "$bkg" 6)"
  [ "$(rgb_of "$bkg" 101 61)" = "$paper" ] || fail "the tap's dot is more than a dot"
  near "$(rgb_of "$bkg" 60 120)" "$(entry "$bkg" 3)" || fail "the tap stamped no clip: $(rgb_of "$bkg" 60 120), not $(entry "$bkg" 3)"
fi
[ "$failures" -eq 0 ] && echo "ok" || exit 1
