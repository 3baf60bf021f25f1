#!/usr/bin/env bash
# Reports every include that runs up or across the layers (see the Layout
# table of README.md). The CMake targets already refuse most of them; this
# catches the ones that slip through an include directory two layers share.
# A Designer form includes the header of each widget class it promotes (its
# <header> elements): those count as the form's includes.
# Exit status 1 when anything is reported.
set -euo pipefail
cd "$(dirname "$0")/.."

python3 - <<'EOF'
import os, re, sys

# Each layer and what it may include besides itself, from the bottom up.
MAY_USE = {
    "common": [],
    "platform": ["common"],
    "data": ["common"],
    "tvproto": ["common", "data"],
    "widgets": ["common"],
    "client/core": ["common", "platform", "data", "tvproto"],
    "client/model": ["common", "platform", "data", "tvproto", "client/core"],
    "client/ui": ["common", "platform", "data", "tvproto", "widgets", "client/core", "client/model"],
    "client/web": ["common", "widgets", "client/core"],
    "client/control": ["common", "platform", "data", "tvproto", "widgets", "client/core", "client/model",
                       "client/ui"],
    "client": ["common", "platform", "data", "tvproto", "widgets", "client/core", "client/model",
               "client/ui", "client/control"],
    "supervisor": ["common", "platform"],
    "webbrowser": ["common", "platform", "widgets"],
    "launcher": [],
    "excelreader": ["common", "platform"],
}
LAYERS = sorted(MAY_USE, key=len, reverse=True)  # deepest folder first


def layer_of(path):
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def sources():
    for layer in MAY_USE:
        for root, dirs, files in os.walk(layer):
            dirs[:] = [d for d in dirs if layer_of(os.path.join(root, d)) == layer]
            for name in files:
                if name.endswith((".h", ".cpp", ".ui")):
                    yield layer, os.path.join(root, name)


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
form_header = re.compile(r'<header[^>]*>\s*([^<\s][^<]*?)\s*</header>')


def includes(path):
    """The headers a source includes, or a form's promoted widgets', with their line numbers."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if path.endswith(".ui"):
                for m in form_header.finditer(line):
                    yield number, m.group(1)
            else:
                m = include.match(line)
                if m:
                    yield number, m.group(1)


owners = {}
for layer, path in sources():
    if path.endswith(".h"):
        owners.setdefault(os.path.basename(path), set()).add(layer)

bad = 0
for layer, path in sources():
    for number, header in includes(path):
        found = owners.get(os.path.basename(header))
        if not found or layer in found or found & set(MAY_USE[layer]):
            continue
        print(f"{path}:{number}: includes {header} of {', '.join(sorted(found))}; "
              f"{layer} may use only {', '.join(MAY_USE[layer]) or 'itself'}")
        bad += 1
# The rooms of client/ui, from the bottom up: a room includes only itself and
# the rooms below it. The main windows sit on top because they assemble the rest.
ROOMS = ["common", "notices", "pages", "cards", "phrases", "dialogs", "chat", "chatlist", "contacts",
         "supervision", "login", "settings", "mainwnd", "merchants"]
UI = "client/ui"
room_owners = {}
for room in os.listdir(UI):
    if os.path.isdir(os.path.join(UI, room)) and room not in ROOMS:
        print(f"{UI}/{room}: a room with no place in the order of the rooms (scripts/check-layers.sh)")
        bad += 1
for room in ROOMS:
    for root, dirs, files in os.walk(os.path.join(UI, room)):
        for name in files:
            if name.endswith(".h"):
                room_owners.setdefault(name, set()).add(room)
for room in ROOMS:
    for root, dirs, files in os.walk(os.path.join(UI, room)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".ui")):
                continue
            path = os.path.join(root, name)
            for number, header in includes(path):
                found = room_owners.get(os.path.basename(header), set())
                if not found or room in found:
                    continue
                above = [r for r in found if ROOMS.index(r) > ROOMS.index(room)]
                if len(above) < len(found):
                    continue
                print(f"{path}:{number}: includes {header} of the room {', '.join(sorted(above))}, "
                      f"above {room}; a room of client/ui includes only the rooms below it "
                      f"({', '.join(ROOMS[:ROOMS.index(room)]) or 'none'})")
                bad += 1

if bad:
    print(f"layer check: {bad} include(s) against the layering", file=sys.stderr)
    sys.exit(1)
print("layer check: every include (and every form's widget header) stays in its layer or below, "
      "and in client/ui in its room or below")
EOF
