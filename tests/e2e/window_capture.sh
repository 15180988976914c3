#!/usr/bin/env bash
# The capture screen and the player in a real window under Xvfb, with
# absolute moves and quick clicks (window_lib.bash): grab and take on the
# capture panel, as the background and as a frame, and its exit; play once
# and the player's exit; the movie saved shows both takes.
set -u
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/paint_lib.bash"
source "$(dirname "$0")/window_lib.bash"

drive=$(fresh window)
open_window "$drive" --camera "$tmp/camera.png"
# Grab, take as the background, to frames, take, leave.
tap 274 35
tap 236 178
tap 265 178
tap 119 178
tap 265 178
tap 294 178
# Play once, and the player's exit.
tap 174 174
tap 299 178
# Saved as WIN.
tap 200 85
keys Delete
typed WIN
tap 156 130
quit

saved="$drive/WIN.SXM"
[ -d "$saved" ] || { fail "no movie saved: $(ls "$drive" | tr '\n' ' ')"; exit 1; }
frame=$(has "$saved" WIN1.PIC) || fail "the take made no frame"
bkg=$(has "$saved" WIN.BKG) || fail "no background"
for picture in $frame $bkg; do
  [ "$(rgb_of "$picture" 20 60)" = "0 0 0" ] && [ "$(rgb_of "$picture" 300 60)" != "0 0 0" ] ||
    fail "$(basename "$picture") is not the grab: $(rgb_of "$picture" 20 60) / $(rgb_of "$picture" 300 60)"
done
[ "$failures" -eq 0 ] && echo "ok" || exit 1
