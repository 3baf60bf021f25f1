#!/usr/bin/env bash
# A form's style sheet marked for translation is set in the form's text pass,
# after all its widgets are made, and styles every one of them a second time;
# marked notr it is set as each widget is made. Lists the forms that have one.
set -uo pipefail
cd "$(dirname "$0")/.."
out=$(git ls-files '*.ui' | xargs -r python3 -c '
import re, sys
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    for m in re.finditer(r"<property name=\"styleSheet\"(?: stdset=\"0\")?>\s*<string>", text):
        print("%s:%d" % (path, text.count("\n", 0, m.start()) + 1))
')
if [ -n "$out" ]; then
  echo "style sheets to mark notr=\"true\":"
  echo "$out"
  exit 1
fi
