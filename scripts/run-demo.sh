#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the system on its demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the programs and what they load at run time; tests are built by run-tests.sh.
bash scripts/build.sh release $(bash scripts/demo-targets.sh)
bin=build/bin
if [ -x "$bin/Launcher" ]; then
  # The demo keeps its data apart from a real installation.
  export APPDATA=${APPDATA:-$PWD/build/demo-appdata}
  mkdir -p "$APPDATA"
  exec "$bin/Launcher"
fi
echo "The build gave no Launcher in $bin." >&2
exit 1
