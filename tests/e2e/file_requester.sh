#!/usr/bin/env bash
# The file requester through both programs: opened from the filing cabinet,
# into a folder and back up, then cancelled; the screen comes back as it was.
set -u
source "$(dirname "$0")/lib.bash"

# The box stands at (92, 4); its first list line at y 36, cancel at (229, 177).
park="move 50 50
wait 4"
for prog in "${progs[@]}"; do
  name=$(basename "$prog")
  drive="$tmp/c-$name"
  mkdir -p "$drive/PICS/CAT.SXM" "$drive/HOLIDAY.SXM" "$tmp/$name"
  cp "$title" "$drive/STPXT.PIC"
  printf '%s\n' "wait 10
$park
shot main.png
click 200 85
wait 10
$park
shot root.png
click 151 36
wait 10
$park
shot pics.png
click 151 36
wait 10
$park
shot back.png
click 229 177
wait 4
$park
shot after.png
click 280 90
wait 4
click 191 124
wait 10" >"$tmp/$name/script.txt"
  (cd "$tmp/$name" && "$prog" --headless --timeout 20 --drive "C=$drive" --script script.txt --log log \
    >out 2>err </dev/null)
  rc=$?
  d="$tmp/$name"
  [ "$rc" -eq 0 ] || fail "$name: status $rc, not 0: $(head -c 300 "$d/err")"
  [ "$(tail -n 1 "$d/log")" = "exit 0" ] || fail "$name: the log does not end with exit 0"
  inside "$(diffbox "$d/main.png" "$d/root.png")" 92 4 246 194 || fail "$name: the requester is not where it belongs"
  cmp -s "$d/root.png" "$d/pics.png" && fail "$name: the folder was not entered"
  cmp -s "$d/root.png" "$d/back.png" || fail "$name: the way up does not show the root as before"
  cmp -s "$d/main.png" "$d/after.png" || fail "$name: cancel did not give the screen back"
  grep -q 'open .*\.XSH' "$d/log" && fail "$name: a movie was opened although cancelled"
done

echo "file_requester: $failures failed"
[ "$failures" -eq 0 ]
