#!/usr/bin/env bash
# Starts the demo system on a private Xvfb display and saves pictures into
# docs/: the login window; after a login, the main window of editions 1 to 3
# with its phrases, card, emoticon picker and summary dialog; the main window
# of edition 4.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  echo "usage: bash scripts/screenshots.sh   (no arguments: it takes every picture of docs/ again)" >&2
  exit 2
fi
bash scripts/install-deps.sh
bash scripts/build.sh release $(bash scripts/demo-targets.sh) tv_grab_window
bin=$PWD/build/bin
grab=$PWD/build/tests/tv_grab_window
mkdir -p docs
work=$(mktemp -d)
launcher_pid=""
# A 1600 x 900 screen without a window manager.
source scripts/xvfb.sh
start_xvfb 1600x900x24
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
  kill "$TV_XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$TV_XVFB_DISPLAY"
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config"

# Starts the system from a program folder in its own application-data folder.
start() {
  "$1/Launcher" >"$work/launcher.log" 2>&1 &
  launcher_pid=$!
}

# Ends it the desktop's way (SIGTERM to the Launcher).
stop() {
  kill -TERM "$launcher_pid"
  wait "$launcher_pid" || true
  launcher_pid=""
}

# The login window: no saved account yet.
export APPDATA="$work/first"
mkdir -p "$APPDATA"
start "$bin"
"$grab" "登录" docs/login-window.png 60000
stop

# The demo account 8001 logs in by itself.
autologin() {
  export APPDATA=$1
  mkdir -p "$APPDATA/TOVIRAIM"
  local password
  password=$(printf '%s' demo8001 | base64)
  cat >"$APPDATA/TOVIRAIM/locSetting.conf" <<JSON
{"currentaccount": {"username": "8001", "password": "$password", "autologin": "1",
 "rememberpassword": "1", "state": "0"}, "accountlist": []}
JSON
  chmod 600 "$APPDATA/TOVIRAIM/locSetting.conf"
}

# The main window of editions 1 to 3, which fills the screen. The demo's chats
# arrive over the first 40 seconds; then an open chat is clicked (the third row:
# the service's notice and the chat held at login come first) so that its
# transcript shows, and the agent's tools are opened one after the other.
main="Tovira智能在线客服系统"
autologin "$work/second"
start "$bin"
"$grab" "$main" docs/main-window.png 60000 40000 375,201
"$grab" "$main" docs/phrases.png 5000 0 1356,113 crop=1310,92,290,650
"$grab" "$main" docs/card.png 5000 0 1444,113 crop=1310,92,290,650
"$grab" "$main" docs/emoticons.png 5000 0 662,670
"$grab" "$main" docs/summary.png 5000 0 esc 833,670 save=对话总结
stop

# The main window of edition 4, with the first chat of its list open.
autologin "$work/third"
start "$(bash scripts/demo-edition.sh 4)"
"$grab" "$main" docs/merchants-window.png 60000 40000 176,130
stop
