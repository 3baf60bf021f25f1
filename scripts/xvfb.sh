# Sourced: start_xvfb [SCREEN] starts a private X server (SCREEN as Xvfb takes
# it, 1280x1024x24 by default), exports TV_XVFB_DISPLAY and keeps its process
# in TV_XVFB_PID, stopped as the shell exits (a caller with an exit trap of its
# own stops it there); without Xvfb, or when it gives no display, it says why
# and returns 1.
# start_xvfb_pool COUNT [SCREEN] starts COUNT of them: TV_XVFB_DISPLAY is the
# first, TV_XVFB_DISPLAYS lists them all (":7 :8"), TV_XVFB_PIDS their
# processes; the test command hands ctest one slot per display.
# -noreset: without it the server resets each time its last client leaves, and a
# test that connects during the reset is refused.

# Starts one server: its display number in xvfb_num, its process in xvfb_pid.
_xvfb_start_one() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  xvfb_num=""
  read -r -t 10 xvfb_num <"$fifo" || true
  rm -f "$fifo"
  if [ -z "${xvfb_num:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    echo "error: Xvfb gave no display within 10 s: the tests that need the test X display cannot run" >&2
    return 1
  fi
}

start_xvfb_pool() {
  local count=$1 screen=${2:-1280x1024x24} i displays="" pids=""
  if ! command -v Xvfb >/dev/null; then
    echo "error: Xvfb is not on PATH: the tests that need the test X display cannot run (install the package xvfb, as scripts/install-deps.sh does)" >&2
    return 1
  fi
  for ((i = 0; i < count; i++)); do
    if ! _xvfb_start_one "$screen"; then
      # shellcheck disable=SC2086
      [ -z "$pids" ] || kill $pids 2>/dev/null || true
      return 1
    fi
    displays="${displays:+$displays }:$xvfb_num"
    pids="${pids:+$pids }$xvfb_pid"
  done
  export TV_XVFB_DISPLAY="${displays%% *}" TV_XVFB_DISPLAYS="$displays"
  TV_XVFB_PID="${pids%% *}"
  TV_XVFB_PIDS="$pids"
  trap 'kill $TV_XVFB_PIDS 2>/dev/null || true' EXIT
}

start_xvfb() {
  start_xvfb_pool 1 "${1:-1280x1024x24}"
}

# Run as a program, it would start a display for a shell that ends at once.
if [ "${BASH_SOURCE[0]:-}" = "$0" ]; then
  echo "usage: source scripts/xvfb.sh; start_xvfb   (in the shell that runs the tests: it exports TV_XVFB_DISPLAY there)" >&2
  exit 2
fi
