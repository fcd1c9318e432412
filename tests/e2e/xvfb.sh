# Sourced: starts a private Xvfb on a display number that the server itself
# picks (-displayfd), exports DISPLAY and sets xvfb_pid. Needs fail().
start_xvfb() {
  local size="${1:-1280x1024x24}" fifo number
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -ac -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  # The server writes its display number once it accepts clients.
  number="$(timeout 20 head -n1 <"$fifo" || true)"
  rm -f "$fifo"
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=":$number"
}
