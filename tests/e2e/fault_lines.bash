# Sourced by every whole-program script after it made $tmp: at the end, any
# event log left under $tmp that holds a line meaning a fault (the pointer
# found something drawn under it) fails the script, whatever it checked.
fault_lines_check() {
  local status=$? hits
  hits=$(grep -rIs -m 3 '^pointer overdrawn' "$tmp" 2>/dev/null | head -n 5)
  rm -rf "$tmp"
  if [ -n "$hits" ]; then
    printf 'FAIL: the event log has a fault line:\n%s\n' "$hits"
    exit 1
  fi
  exit "$status"
}
trap fault_lines_check EXIT
