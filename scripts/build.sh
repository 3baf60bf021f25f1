#!/usr/bin/env bash
# Configures and builds one build tree.
# Usage: scripts/build.sh [release|asan] [target...]   (no target: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
jobs=${TV_JOBS:-$(nproc)}
# The compiler cache hashes paths below the checkout relative to it, so another
# clone of the same sources (CI's) finds what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR=1
# The sanitizer tree is built by clang with the fuzzer's coverage hooks as
# well: the same objects serve the sanitized tests and the fuzz targets, and
# building the tests with clang keeps them buildable by both compilers.
case "$kind" in
  release) dir=build; extra=() ;;
  asan)    dir=build-asan; extra=(-DTV_SANITIZE=ON -DTV_FUZZ=ON -DTV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
           export CC=clang CXX=clang++ ;;
  *) echo "error: unknown build kind \"$kind\"" >&2
     echo "usage: scripts/build.sh [release|asan] [target...]   (no target: everything)" >&2; exit 2 ;;
esac
# A fresh machine has no build tools until the packages are installed.
for tool in cmake ninja; do
  if ! command -v "$tool" >/dev/null; then
    echo "error: $tool is not installed: bash scripts/install-deps.sh installs what the build needs" >&2
    exit 1
  fi
done
# A tree configured for another compiler or without the options starts afresh.
if [ "$kind" = asan ] && [ -f "$dir/CMakeCache.txt" ] \
   && ! { grep -q '^TV_FUZZ:BOOL=ON' "$dir/CMakeCache.txt" \
          && grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; }; then
  rm -rf "$dir"
fi
# Configured once: configuring again would make automoc and the links run again.
if [ ! -f "$dir/build.ninja" ]; then
  echo "build: configuring $dir (once per tree, about half a minute)"
  cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
fi
# New sources picked up by a folder's glob can leave automoc's stamp stale
# ("X.moc: No such file"); dropping the stamps makes automoc look again. Only
# when the set of source files changed, so an unchanged tree builds nothing.
sources=$(find client common data platform supervisor tvproto webbrowser launcher excelreader tests bench \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.ui' -o -name '*.qrc' \) 2>/dev/null | LC_ALL=C sort | md5sum)
if [ "$(cat "$dir/.source-set" 2>/dev/null)" != "$sources" ]; then
  find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  echo "$sources" > "$dir/.source-set"
fi
# TV_SHOW_STEPS=1: say what the build costs before it runs (the demo command
# tells a newcomer what a first start takes). A dry run cannot count what is
# left (the globbed sources are checked again at every build), so this is the
# whole build of the targets: what a fresh tree runs; ninja's "[done/left]"
# then counts what this tree still needs.
if [ "${TV_SHOW_STEPS:-0}" = 1 ]; then
  steps=$(ninja -C "$dir" -t commands "$@" | wc -l)
  echo "build: ${steps} build steps make these targets in a fresh tree; $jobs jobs at once"
fi
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
