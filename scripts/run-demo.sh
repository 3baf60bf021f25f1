#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the system on its demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: [TV_DEMO_EDITION=0..4] bash scripts/run-demo.sh   (no arguments: the edition goes in TV_DEMO_EDITION)" >&2
  exit 2
}
[ $# -eq 0 ] || usage
# TV_DEMO_EDITION=0, 1, 2, 3 or 4 starts the demo in that edition ("ismedical"
# of system.conf: 0 to 3 the standard window, 4 the merchants window) from a
# folder of links to the built programs, leaving the built files as they are.
# Checked before the long build.
edition=${TV_DEMO_EDITION:-}
case "$edition" in
  ''|0|1|2|3|4) ;;
  *) echo "error: TV_DEMO_EDITION is \"$edition\"; it must be 0, 1, 2, 3 or 4 (or unset: the standard window)." >&2; usage ;;
esac
# The system puts up windows: without a display the client cannot start, and
# Corvane would start it again and again. Say so before the long build. A
# platform named in QT_QPA_PLATFORM (offscreen, wayland) needs no X display.
if [ -z "${QT_QPA_PLATFORM:-}" ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "error: the demo opens windows and needs an X display, but DISPLAY is not set." >&2
    echo "Start one, for example: Xvfb :99 -screen 0 1280x1024x24 & export DISPLAY=:99" >&2
    if ! command -v Xvfb >/dev/null; then
      echo "Xvfb is not installed yet: bash scripts/install-deps.sh installs it (package xvfb) with the rest." >&2
    fi
    exit 2
  fi
  if command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then
    echo "error: the demo cannot open the X display DISPLAY=$DISPLAY: is its X server running, and may this user use it?" >&2
    exit 2
  fi
fi
bash scripts/install-deps.sh
# Only the programs and what they load at run time; tests are built by run-tests.sh.
# The build says how many steps it runs first, and how long they took after.
started=$(date +%s)
TV_SHOW_STEPS=1 bash scripts/build.sh release $(bash scripts/demo-targets.sh)
echo "build: done in $(( $(date +%s) - started )) s"
bin=build/bin
if [ -n "$edition" ]; then
  bin=$(bash scripts/demo-edition.sh "$edition")
fi
if [ -x "$bin/Launcher" ]; then
  # The demo keeps its data apart from a real installation.
  export APPDATA=${APPDATA:-$PWD/build/demo-appdata}
  mkdir -p "$APPDATA"
  # The demo agents start with a few phrases of their own, as an agent who
  # used the client before; what they save later is theirs and stays.
  for agent in 8001 8002; do
    own="$APPDATA/TOVIRAIM/$agent"
    if [ ! -e "$own/commonword.conf" ]; then
      (umask 077 && mkdir -p "$own" && cp "$bin/scenario/demo-commonword.conf" "$own/commonword.conf")
    fi
  done
  exec "$bin/Launcher"
fi
echo "The build gave no Launcher in $bin." >&2
exit 1
