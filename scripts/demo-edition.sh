#!/usr/bin/env bash
# demo-edition.sh <N>: makes build/demo-edition<N>, a folder of links to the
# built programs and files whose system.conf names edition N ("ismedical": 0
# to 3 the standard window, 4 the merchants window), and prints its path. The
# built files stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
edition=${1:-}
case "$edition" in
  0|1|2|3|4) ;;
  *) echo "error: the edition must be 0, 1, 2, 3 or 4, not \"$edition\"" >&2
     echo "usage: scripts/demo-edition.sh <0|1|2|3|4>" >&2; exit 2 ;;
esac
bin=build/bin
folder=build/demo-edition$edition
rm -rf "$folder"
mkdir -p "$folder"
for file in "$bin"/*; do
  name=$(basename "$file")
  case "$name" in
    system.conf)
      sed 's/"ismedical" *: *"[^"]*"/"ismedical" : "'"$edition"'"/' "$file" >"$folder/$name" ;;
    # The programs find their files in their own folder: linked, not symlinked.
    Launcher|Corvane|ToviraClient_EP|ToviraWebBrowser|TVConsole|TVCrm|TVRecord|TVReport|TVWeb)
      ln "$file" "$folder/$name" 2>/dev/null || cp -P "$file" "$folder/$name" ;;
    *) ln -s "$PWD/$file" "$folder/$name" ;;
  esac
done
echo "$PWD/$folder"
