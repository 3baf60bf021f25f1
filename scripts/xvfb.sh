# Sourced: start_xvfb [SCREEN] starts a private X server (SCREEN as Xvfb takes
# it, 1280x1024x24 by default), exports TV_XVFB_DISPLAY and keeps its process
# in TV_XVFB_PID, stopped as the shell exits (a caller with an exit trap of its
# own stops it there); without Xvfb, or when it gives no display, it says why
# and returns 1.
# -noreset: without it the server resets each time its last client leaves, and a
# test that connects during the reset is refused.
start_xvfb() {
  if ! command -v Xvfb >/dev/null; then
    echo "error: Xvfb is not on PATH: the tests that need the test X display cannot run (install the package xvfb, as scripts/install-deps.sh does)" >&2
    return 1
  fi
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  TV_XVFB_PID=$!
  local num
  read -r -t 10 num <"$fifo" || true
  rm -f "$fifo"
  if [ -z "${num:-}" ]; then
    kill "$TV_XVFB_PID" 2>/dev/null || true
    unset TV_XVFB_PID
    echo "error: Xvfb gave no display within 10 s: the tests that need the test X display cannot run" >&2
    return 1
  fi
  export TV_XVFB_DISPLAY=":$num"
  trap 'kill $TV_XVFB_PID 2>/dev/null || true' EXIT
}

# Run as a program, it would start a display for a shell that ends at once.
if [ "${BASH_SOURCE[0]:-}" = "$0" ]; then
  echo "usage: source scripts/xvfb.sh; start_xvfb   (in the shell that runs the tests: it exports TV_XVFB_DISPLAY there)" >&2
  exit 2
fi
