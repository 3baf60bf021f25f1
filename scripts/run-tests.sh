#!/usr/bin/env bash
# Installs what the project needs, builds it, and runs every test: once in the
# normal build and once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

bash scripts/install-deps.sh
bash scripts/check-layers.sh

export QT_QPA_PLATFORM=offscreen
# Tests that need a real X display (window grabs, screenshots) use this one.
source scripts/xvfb.sh
start_xvfb

jobs=$(nproc)

# The fuzz stage: libFuzzer targets built with clang, each run on its seed
# corpus for a bounded time (a crash fails the run), then every test source
# compiled by clang++ so the tests build with clang as well as gcc.
stage_fuzz() {
  echo "== fuzz build and runs (clang)"
  bash scripts/fuzz.sh
  echo "== test sources with clang++"
  bash scripts/clang-check-tests.sh
}

echo "== normal build"
bash scripts/build.sh release
(cd build && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
# Set before building: test discovery runs the sanitized test binaries.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=2"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bash scripts/build.sh asan
(cd build-asan && ctest --output-on-failure -j "$jobs")

stage_fuzz
