#!/usr/bin/env bash
# Configures and builds one build tree, all of it or the targets named.
# Usage: scripts/build.sh [release|asan] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
jobs=$(nproc)
case "$kind" in
  release) dir=build; extra=() ;;
  asan)    dir=build-asan; extra=(-DTV_SANITIZE=ON -DTV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
# New sources picked up by a folder's glob can leave automoc's stamp stale
# ("X.moc: No such file"); dropping the stamps makes automoc look again.
find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
