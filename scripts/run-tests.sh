#!/usr/bin/env bash
# Installs what the project needs, builds it, and runs every test: once in the
# normal build (gcc) and once with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), then the fuzz targets.
# Each stage is a function run through run_stage, which times it; the times
# are printed at the end, also when a stage fails.
# The tests need the test X display (Xvfb): without it the command fails at
# once. A run in which a suite was skipped fails naming it, unless the suite
# is on the short list of those that may skip (allowed_skips, each with why).
# TV_ALLOW_SKIPPED=1 lets a developer without Xvfb run the rest: the suites of
# the display are then reported skipped and the run does not fail for them.
# Sourced (by the scripts' own tests), it only defines its functions.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
top=$(pwd)
jobs=${TV_JOBS:-$(nproc)}

# ctest runs at least four tests at once, one a core on a larger machine: the
# whole-program suites spend most of their time waiting for the client's
# events and the probes' seeded moments, and the four test displays are the
# long pole, so on two cores one test a core left them and the cores half
# idle (644 s for the normal pass with two at once, 341 s with four).
# TV_TEST_JOBS sets it.
test_jobs() {
  local count=$((jobs > 4 ? jobs : 4))
  echo "${TV_TEST_JOBS:-$count}"
}

stage_install() {
  bash scripts/install-deps.sh
}

# Each file includes only its own layer and those below, no two sources of a
# library (compiled as one unit) share a file-local name, and no form styles
# its widgets twice.
stage_layers() {
  bash scripts/check-layers.sh
  bash scripts/unity-locals.sh
  bash scripts/form-styles.sh
}

# What the tests run and no more (the programs among it): the benchmarks,
# which no test runs, are built by scripts/build.sh release with no target,
# or its target "bench".
stage_build() {
  bash scripts/build.sh release tv_tests
}

# Each test pass keeps its output, so the slowest tests can be named at the end.
run_ctest() {
  local dir=$1 displays status=0
  # The tree's list of test displays (test-displays.json, which its build
  # writes with one): as many as were started, for this pass only.
  displays=$(wc -w <<<"${TV_XVFB_DISPLAYS:-}")
  if [ "$displays" -gt 1 ]; then write_display_resources "$dir/test-displays.json" "$displays"; fi
  # pipefail: the pipeline fails when ctest does.
  (cd "$dir" && ctest --output-on-failure -j "$(test_jobs)") 2>&1 | tee "$dir/ctest-run.log" || status=$?
  if [ "$displays" -gt 1 ]; then write_display_resources "$dir/test-displays.json" 1; fi
  return $status
}

stage_tests() {
  run_ctest build
  fail_on_skipped build
}

# How many test displays the suites that put up windows share out: one per
# ctest slot, up to four (TV_TEST_DISPLAYS sets it). Each suite has one to
# itself, so they run side by side instead of taking turns on one.
test_display_count() {
  local count=${TV_TEST_DISPLAYS:-$(test_jobs)}
  if [ "$count" -gt 4 ] && [ -z "${TV_TEST_DISPLAYS:-}" ]; then count=4; fi
  if [ "$count" -lt 1 ]; then count=1; fi
  echo "$count"
}

# Tells ctest of the test displays: one slot of "displays" each, slot n the
# n-th of TV_XVFB_DISPLAYS (tests/support/TestDisplayPool.h). ctest reads the
# list at its start from the file the build names (CTEST_RESOURCE_SPEC_FILE).
write_display_resources() {
  local file=$1 count=$2 i ids=""
  for ((i = 0; i < count; i++)); do
    ids="${ids:+$ids, }{\"id\": \"$i\"}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s]}]}\n' "$ids" >"$file"
}

# The test X displays for the tests that put up real windows.
start_test_display() {
  source scripts/xvfb.sh
  local count
  count=$(test_display_count)
  if start_xvfb_pool "$count"; then
    echo "test displays: $TV_XVFB_DISPLAYS"
    return 0
  fi
  if [ "${TV_ALLOW_SKIPPED:-0}" = 1 ]; then
    echo "warning: TV_ALLOW_SKIPPED=1: running without the test X display; its suites are reported skipped" >&2
    return 0
  fi
  echo "error: the tests need the test X display; set TV_ALLOW_SKIPPED=1 to run the others without it" >&2
  return 1
}

# The suites that may be skipped, each with why: "suite|reason". A skip of
# any other suite hides what it checks (a missing package, a build tree of
# another kind), so the run fails naming it.
allowed_skips=(
  "UIChineseFamilies|微软雅黑 itself is installed on this machine, so no family stands in for it"
)

# The suite a ctest test name stands for: "Prefix/Suite/0", "Suite" or
# "Suite.Case" (isolated suites) all give "Suite".
suite_of_test() {
  local name=${1%%.*}
  name=$(sed -E 's#/[0-9]+$##' <<<"$name")
  echo "${name##*/}"
}

# Why the suite may be skipped, or nothing (exit status 1) when it may not.
allowed_skip_reason() {
  local entry
  for entry in "${allowed_skips[@]}"; do
    if [ "${entry%%|*}" = "$1" ]; then
      echo "${entry#*|}"
      return 0
    fi
  done
  return 1
}

# ctest reports a suite whose cases were skipped as skipped. Only the suites
# of allowed_skips may be; those that need the test X display (label
# "display") may also be when the developer allows it (TV_ALLOW_SKIPPED=1).
fail_on_skipped() {
  local dir=$1
  local skipped display name reason display_bad=() bad=()
  skipped=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*Skipped.*/\1/p' "$dir/ctest-run.log")
  [ -n "$skipped" ] || return 0
  display=$(cd "$dir" && ctest -N -L '^display$' | sed -nE 's/^ *Test +#[0-9]+: ([^ ]+)$/\1/p')
  while read -r name; do
    if reason=$(allowed_skip_reason "$(suite_of_test "$name")"); then
      echo "skipped: $name (allowed: $reason)"
    elif grep -qxF -- "$name" <<<"$display"; then
      display_bad+=("$name")
    else
      bad+=("$name")
    fi
  done <<<"$skipped"
  local status=0
  if [ ${#display_bad[@]} -gt 0 ]; then
    if [ "${TV_ALLOW_SKIPPED:-0}" = 1 ]; then
      echo "warning: TV_ALLOW_SKIPPED=1: suites of the test X display were skipped: ${display_bad[*]}" >&2
    else
      echo "error: suites that need the test X display were skipped, not run: ${display_bad[*]}" >&2
      status=1
    fi
  fi
  if [ ${#bad[@]} -gt 0 ]; then
    echo "error: suites were skipped that must run: ${bad[*]} (ctest -V -R <suite> tells why; a suite that" \
      "may skip is listed with its reason in allowed_skips of scripts/run-tests.sh)" >&2
    status=1
  fi
  return $status
}

sanitizer_env() {
  # Set before building: test discovery runs the sanitized test binaries.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=2"
  export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Sanitized programs run several times slower: the periods tests shorten
  # (keep-alives, watchdogs, time-outs) stretch with them.
  export TV_TEST_TIME_FACTOR="${TV_SANITIZER_TIME_FACTOR:-4}"
}

stage_sanitizer_build() {
  # Only the tests, what they run and the fuzz targets; benchmarks and
  # demo-only programs are built by the normal pass.
  bash scripts/build.sh asan tv_tests fuzz_all
}

stage_sanitizer_tests() {
  run_ctest build-asan
  fail_on_skipped build-asan
}

# The ten tests that took longest in each pass, from ctest's own lines
# ("… Test #12: Name ....   Passed   3.21 sec"), of the build trees named
# (both by default).
print_slowest_tests() {
  local dir dirs=("$@")
  [ ${#dirs[@]} -gt 0 ] || dirs=(build build-asan)
  for dir in "${dirs[@]}"; do
    [ -f "$dir/ctest-run.log" ] || continue
    echo "== slowest tests ($dir)"
    # sed reads to the end: head would leave sort writing into a closed
    # pipe, and with pipefail its SIGPIPE would fail the whole run.
    grep -E 'Test +#[0-9]+: .* sec$' "$dir/ctest-run.log" \
      | awk '{ printf "%8.2f s  %s\n", $(NF-1), $4 }' | sort -rn | sed -n '1,10p'
  done
}

# The libFuzzer targets of the sanitizer tree, each run on its seed corpus
# for a bounded time (a crash fails the run).
stage_fuzz() {
  bash scripts/fuzz.sh
}

stage_names=()
stage_seconds=()
current_stage=""
current_start=0

run_stage() {
  local name=$1
  shift
  echo "== $name"
  current_stage=$name
  current_start=$SECONDS
  "$@"
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - current_start)))
  current_stage=""
}

print_stage_times() {
  local status=$?
  if [ -n "$current_stage" ]; then
    stage_names+=("$current_stage (failed)")
    stage_seconds+=($((SECONDS - current_start)))
  fi
  print_slowest_tests
  echo "== stage times"
  local i
  for i in "${!stage_names[@]}"; do
    printf '%-28s %4dm%02ds\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  printf '%-28s %4dm%02ds\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
  # shellcheck disable=SC2086
  if [ -n "${TV_XVFB_PIDS:-}" ]; then kill $TV_XVFB_PIDS 2>/dev/null || true; fi
  return $status
}

[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

if [ $# -gt 0 ]; then
  echo "usage: bash scripts/run-tests.sh   (no arguments: it runs every test; one suite: README.md, \"Running one test\")" >&2
  exit 2
fi

rm -f build/ctest-run.log build-asan/ctest-run.log
run_stage install stage_install
run_stage "layer check" stage_layers

export QT_QPA_PLATFORM=offscreen
# Tests that need a real X display (window grabs, screenshots) use this one.
start_test_display
# After start_xvfb, which sets its own exit trap: this one also stops Xvfb.
trap print_stage_times EXIT

run_stage build stage_build
run_stage tests stage_tests
sanitizer_env
run_stage "sanitizer build" stage_sanitizer_build
run_stage "sanitizer tests" stage_sanitizer_tests
run_stage fuzz stage_fuzz
