#!/usr/bin/env bash
# Compiles every test source with clang++ (syntax and semantics, no code), so
# the tests stay buildable with clang as well as gcc. Uses the compile commands
# of the clang build tree made by scripts/fuzz.sh. Usage: scripts/clang-check-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
jobs=${TV_JOBS:-$(nproc)}
python3 - "$dir" "$jobs" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build, jobs = sys.argv[1], int(sys.argv[2])
top = os.getcwd()
tests = os.path.join(top, "tests") + os.sep
commands = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if not source.startswith(tests) or source.startswith(os.path.join(tests, "fuzz")) or "_autogen" in source:
        continue
    args = shlex.split(entry["command"])
    keep, skip = [], False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg.endswith("ccache"):
            continue
        keep.append(arg)
    commands.append((source, entry["directory"], keep + ["-fsyntax-only"]))

# Only the headers moc and uic make for the test binaries and the libraries they include.
autogen = set()
for _, _, args in commands:
    for arg in args:
        if arg.startswith("-I") and arg.endswith("_autogen/include"):
            autogen.add(os.path.basename(os.path.dirname(arg[2:])))
subprocess.run(["cmake", "--build", build, "-j", str(jobs), "--target", *sorted(autogen)],
               check=True, stdout=subprocess.DEVNULL)

def check(job):
    source, directory, args = job
    result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for source, code, errors in pool.map(check, commands):
        if code != 0:
            failed += 1
            print(f"clang++ refuses {os.path.relpath(source, top)}:\n{errors}")
print(f"clang++ checked {len(commands)} test sources, {failed} refused")
sys.exit(1 if failed else 0)
PY
