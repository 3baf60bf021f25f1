#!/usr/bin/env bash
# The libraries and the test programs compile their sources a batch at a
# time, as one unit each: file-local names (anonymous namespace, static) and
# macros that two sources of one target share would clash there, or silently
# become overloads of each other. Lists every such name with the sources that
# define it, per target; fails when there is one. Which sources share a batch
# changes whenever one is added, so every pair of a target counts.
set -uo pipefail
cd "$(dirname "$0")/.."
rc=0
check() {
  local target=$1; shift
  local out
  out=$(python3 scripts/unity-locals.py "$@")
  if [ -n "$out" ]; then
    echo "$target: file-local names that another source of it defines too (rename one, or share one helper in a header):"
    echo "$out" | sed 's/^/  /'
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
# The test programs: their folders' sources as tests/*/CMakeLists.txt take them,
# with the sources other folders lend them.
check test_client $(sources tests/client -maxdepth 1) tests/webbrowser/WebTestHttpServer.cpp
check test_common $(sources tests/common -maxdepth 1)
check test_data $(sources tests/data -maxdepth 1)
check test_excelreader $(sources tests/excelreader -maxdepth 1)
check test_fuzz $(sources tests/fuzz -maxdepth 1 -name '*Test.cpp')
check test_launcher $(sources tests/launcher -maxdepth 1)
check test_platform $(sources tests/platform -maxdepth 1)
check test_scripts $(sources tests/scripts -maxdepth 1)
check test_supervisor $(sources tests/supervisor -maxdepth 1 -name 'Supervisor*')
check test_tvproto $(sources tests/tvproto -maxdepth 1 -name '*Test.cpp')
check test_webbrowser $(sources tests/webbrowser -maxdepth 1) tests/supervisor/SupervisorHarness.cpp
[ $rc -eq 0 ] && echo "No file-local name is shared within a library or test program."
exit $rc
