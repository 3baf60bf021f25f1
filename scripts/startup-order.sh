#!/usr/bin/env bash
# Writes client/startup-order.txt: the client's own functions that run from
# its start until its login window maps, which the linker places side by
# side at the front of the program's code (lld's symbol ordering). Spread
# over the program's 3 MB of code they cost one page fault each 64 kB the
# start touches; together, a handful.
#
# Usage: bash scripts/startup-order.sh   (after: bash scripts/build.sh release)
# Needs valgrind, Xvfb and xwininfo. A list grown stale costs only speed:
# names the program no longer has are passed over, and functions not listed
# keep their usual place.
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/bin/ToviraClient_EP
out=client/startup-order.txt
for tool in valgrind callgrind_control xwininfo nm; do
  command -v "$tool" >/dev/null || { echo "error: $tool is not on PATH" >&2; exit 1; }
done
[ -x "$program" ] || { echo "error: $program is missing: build the release tree first" >&2; exit 1; }

work=$(mktemp -d)
client_pid=
source scripts/xvfb.sh
start_xvfb 1600x900x24 || exit 1
cleanup() {
  [ -n "$client_pid" ] && kill -KILL "$client_pid" 2>/dev/null || true
  kill "$TV_XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$TV_XVFB_DISPLAY" QT_QPA_PLATFORM=xcb APPDATA="$work/appdata" XDG_CONFIG_HOME="$work/config"

# No saved account: the login window is the first the client shows.
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/callgrind.%p" "$program" \
  >"$work/client.log" 2>&1 &
client_pid=$!
for _ in $(seq 1 1200); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"登录"'; then
    break
  fi
  sleep 0.05
done
xwininfo -root -tree | grep -q '"登录"' || { echo "error: no login window within a minute" >&2; exit 1; }
# What runs after the window maps is not counted; the profile is written as
# the client ends.
callgrind_control --instr=off "$client_pid" >/dev/null 2>&1
kill -TERM "$client_pid"
wait "$client_pid" || true
client_pid=

profile=$(ls -S "$work"/callgrind.* | head -1)
nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$work/defined"
python3 - "$profile" "$program" "$work/defined" >"$out" <<'PY'
import re, sys
profile, program, defined = sys.argv[1], sys.argv[2], sys.argv[3]
known = set(open(defined).read().split())
objects, names, ours, order = {}, {}, set(), []
current, called = None, None
for line in open(profile, errors="replace"):
    m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        kind, ident, name = m.groups()
        if name:
            objects[ident] = name
        if kind == "ob":
            current = ident
        else:
            called = ident
        continue
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        kind, ident, name = m.groups()
        if name:
            names[ident] = name
        owner = current if kind == "fn" else called
        name = names.get(ident)
        if owner and objects.get(owner, "").endswith(program.split("/")[-1]) and name in known and name not in ours:
            ours.add(name)
            order.append(name)
print("\n".join(sorted(order)))
PY
echo "$(wc -l <"$out") functions in $out"
