#!/usr/bin/env bash
# The libraries compile their sources a batch at a time, as one unit each:
# file-local names (anonymous namespace, static) and macros that two sources
# of one library share would clash there, or silently become overloads of
# each other. Lists every such name, per library; fails when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."
rc=0
check() {
  local target=$1; shift
  local out
  out=$(python3 scripts/unity-locals.py "$@")
  if [ -n "$out" ]; then
    echo "$target: file-local names that another source of the library uses too:"
    echo "$out"
    rc=1
  fi
}
sources() { find "$@" -name '*.cpp' | LC_ALL=C sort; }
check platform $(sources platform -maxdepth 1)
check platform_fakes $(sources platform/fakes)
check tvcommon $(sources common/utils common/procmsg)
check Tvdata $(sources data)
check Tvproto $(sources tvproto)
for layer in core model ui control web; do
  check "client $layer" $(sources client/$layer)
done
check tvwidgets $(sources widgets -maxdepth 1)
check tvwebwidgets $(sources widgets/web)
check corvanecore $(sources supervisor)
check tvwebbrowser $(sources webbrowser)
[ $rc -eq 0 ] && echo "No file-local name is shared within a library."
exit $rc
