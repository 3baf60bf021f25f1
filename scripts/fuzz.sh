#!/usr/bin/env bash
# Runs each libFuzzer target of tests/fuzz on its seed corpus for a bounded
# time. The targets live in the sanitizer tree (build-asan, clang), built here
# if they are not yet. A crash, a sanitizer report or a failed check of a
# target fails the run; its input is kept in build-asan/fuzz-out.
# Usage: scripts/fuzz.sh [seconds per target]   (TV_FUZZ_SECONDS, default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${TV_FUZZ_SECONDS:-8}}
# Checked before the sanitizer build, which takes minutes.
case "$seconds" in
  ''|*[!0-9]*|0)
    echo "error: the seconds per target must be a whole number above 0, not \"$seconds\"" >&2
    echo "usage: scripts/fuzz.sh [seconds per target]   (TV_FUZZ_SECONDS, default 8)" >&2
    exit 2 ;;
esac
dir=build-asan

bash scripts/build.sh asan fuzz_all

out="$dir/fuzz-out"
rm -rf "$out"

# One target on its corpus; its output goes to its own log.
fuzz_one() {
  local corpus=$1 name leaks
  name=$(basename "$corpus")
  leaks=1
  # Qt 5.15's own JSON reader leaks on some documents with a repeated key
  # (e.g. {"e":[{"n":{"k":1}}],"e":[1]}); the scenario reader uses it, so
  # leaks are not checked there. Crashes and other reports still count.
  if [ "$name" = scenario ]; then leaks=0; fi
  # New inputs go to a scratch folder; the seed corpus in the sources stays as it is.
  local rc=0
  ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/$name/" -detect_leaks=$leaks "$out/$name/new" "$corpus" \
      >"$out/$name/log" 2>&1 || rc=$?
  echo "$rc" >"$out/$name/rc"
}

# Each target is one process on one core: as many run at once as there are
# cores, so the stage takes its bounded time once per batch, not per target.
jobs=${TV_JOBS:-$(nproc)}
names=()
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$out/$name/new"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "-- fuzz_$name: ${seconds}s"
  fuzz_one "$corpus" &
  names+=("$name")
done
wait

failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$out/$name/rc" 2>/dev/null)" = 0 ]; then
    grep -E '^stat::number_of_executed_units' "$out/$name/log" | sed "s/^/fuzz_$name /" || true
  else
    tail -n 60 "$out/$name/log"
    echo "fuzz_$name failed; input kept in $out/$name/" >&2
    failed=1
  fi
done
exit "$failed"
