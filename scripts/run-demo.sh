#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the system on its demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
bin=build/bin
if [ -x "$bin/Launcher" ]; then
  # The demo keeps its data apart from a real installation.
  export APPDATA=${APPDATA:-$PWD/build/demo-appdata}
  mkdir -p "$APPDATA"
  exec "$bin/Launcher"
fi
echo "Built: the data library ($bin/libTvdata.so) and its tests. The programs join the build as they are written."
