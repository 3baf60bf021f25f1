#!/usr/bin/env bash
# Reports test code in the shipped programs: a symbol that one of the test
# libraries defines (the stand-in as tests drive it, the test clock, the
# platform's fakes, the test mains' support) found defined in a program or in
# a library it loads, or a symbol whose name says it is for tests.
# Usage: scripts/check-shipped.sh [build tree] [binary...]
# The build tree defaults to build; the binaries to the five programs of
# scripts/demo-targets.sh with the libraries they load from the programs'
# folder (linked, or opened at run time: the web engine, the crash-dump and
# sound libraries, the image plugin). Exit status 1 when anything is reported.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build}
shift || true
if [ ! -d "$tree/bin" ]; then
  echo "error: $tree/bin does not exist: build the tree first (scripts/build.sh)" >&2
  exit 2
fi

python3 - "$tree" "$@" <<'EOF'
import os, re, subprocess, sys

tree = sys.argv[1]
given = sys.argv[2:]
bin_dir = os.path.join(tree, "bin")

PROGRAMS = ["Launcher", "Corvane", "ToviraClient_EP", "ToviraWebBrowser", "ToviraExcelReader"]
OPENED = ["libTvClientWeb.so", "libDumpTool.so", "imageformats/libTvPngReader.so"]
# Built only where its packages are (Phonon).
OPTIONAL = ["libTvSound.so"]
# The static libraries that only tests and probes link: those the tests'
# folders build, and the platform's fakes.
def test_libraries():
    found = [os.path.join("platform", "libplatform_fakes.a")]
    for root, dirs, files in os.walk(os.path.join(tree, "tests")):
        found += [os.path.relpath(os.path.join(root, name), tree) for name in files
                  if name.startswith("lib") and name.endswith(".a")]
    return sorted(found)

# Names that say a function is there for tests.
TEST_NAME = re.compile(r"\bTvprotoTesting\b|\bTvTestClock\b|\bTvTestTime\b|ForTests?\b|\bFake[A-Z]\w*::")


def needed(path):
    """The shared libraries a binary names, as found in the programs' folder."""
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True).stdout
    for name in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out):
        found = os.path.join(bin_dir, name)
        if os.path.exists(found):
            yield found


def shipped():
    if given:
        return given
    todo = [os.path.join(bin_dir, name) for name in PROGRAMS + OPENED]
    missing = [path for path in todo if not os.path.exists(path)]
    if missing:
        print("error: not built: " + ", ".join(missing), file=sys.stderr)
        sys.exit(2)
    todo += [os.path.join(bin_dir, name) for name in OPTIONAL]
    seen = []
    while todo:
        path = todo.pop(0)
        if path in seen or not os.path.exists(path):
            continue
        seen.append(path)
        todo.extend(needed(path))
    return seen


def defined(path, strong_only):
    """Mangled name to demangled name of the global symbols the file defines."""
    out = subprocess.run(["nm", "--defined-only", "-g", path], capture_output=True, text=True, check=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 3:
            continue
        kind, name = parts[-2], parts[-1]
        # Weak and unique symbols are the inline functions and templates of
        # headers both sides read (Qt's among them): not the tests' own.
        if strong_only and kind not in "TDBR":
            continue
        names.append(name)
    plain = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout.splitlines()
    return dict(zip(names, plain))


test_symbols = {}
for library in test_libraries():
    path = os.path.join(tree, library)
    if not os.path.exists(path):
        print(f"error: {path} is not built: build the tree's tests (tv_tests) first", file=sys.stderr)
        sys.exit(2)
    for name, plain in defined(path, True).items():
        if name != "main":
            test_symbols[name] = (plain, os.path.basename(library))

bad = 0
binaries = shipped()
for path in binaries:
    for name, plain in sorted(defined(path, False).items(), key=lambda item: item[1]):
        if name in test_symbols:
            print(f"{path}: {plain} (of the test library {test_symbols[name][1]})")
            bad += 1
        elif TEST_NAME.search(plain):
            print(f"{path}: {plain} (named for tests)")
            bad += 1

if bad:
    print(f"shipped check: {bad} symbol(s) of test code in the shipped programs", file=sys.stderr)
    sys.exit(1)
print("shipped check: no test code in " + ", ".join(os.path.relpath(path, tree) for path in binaries))
EOF
