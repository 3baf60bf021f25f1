# Sourced: start_xvfb starts a private X server and exports TV_XVFB_DISPLAY.
# -noreset: without it the server resets each time its last client leaves, and a
# test that connects during the reset is refused.
start_xvfb() {
  if ! command -v Xvfb >/dev/null; then return 0; fi
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  TV_XVFB_PID=$!
  local num
  read -r -t 10 num <"$fifo" || true
  rm -f "$fifo"
  if [ -n "${num:-}" ]; then
    export TV_XVFB_DISPLAY=":$num"
    trap 'kill $TV_XVFB_PID 2>/dev/null || true' EXIT
  fi
}
