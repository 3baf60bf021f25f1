#!/usr/bin/env bash
# Starts the demo system on a private Xvfb display and saves pictures of the
# login window and, after a login, the main window into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release $(bash scripts/demo-targets.sh) tv_grab_window
bin=$PWD/build/bin
grab=$PWD/build/tests/tv_grab_window
mkdir -p docs
work=$(mktemp -d)
launcher_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A 1600 x 900 screen without a window manager.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 number <"$work/displayfd"
export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config"

# Runs the system in its own application-data folder until the window of the
# title is saved, then ends it the desktop's way (SIGTERM to the Launcher).
shoot() {
  local title=$1 file=$2
  shift 2
  "$bin/Launcher" >"$work/launcher.log" 2>&1 &
  launcher_pid=$!
  "$grab" "$title" "$file" 60000 "$@"
  kill -TERM "$launcher_pid"
  wait "$launcher_pid" || true
  launcher_pid=""
}

# The login window: no saved account yet.
export APPDATA="$work/first"
mkdir -p "$APPDATA"
shoot "登录" docs/login-window.png

# The main window: the demo account 8001 logs in by itself.
export APPDATA="$work/second"
mkdir -p "$APPDATA/TOVIRAIM"
password=$(printf '%s' demo8001 | base64)
cat >"$APPDATA/TOVIRAIM/locSetting.conf" <<JSON
{"currentaccount": {"username": "8001", "password": "$password", "autologin": "1",
 "rememberpassword": "1", "state": "0"}, "accountlist": []}
JSON
chmod 600 "$APPDATA/TOVIRAIM/locSetting.conf"
# The demo's chats arrive over the first 40 seconds; then the first open chat
# is clicked so that its transcript shows.
shoot "Tovira智能在线客服系统" docs/main-window.png 40000 375,150
