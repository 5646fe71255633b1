#!/usr/bin/env bash
# The layer check passes on the tree as it is, and names the file and line of an include that
# goes against the folders' order (a loader including a page), in a copy of src/.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/src" "$work/src"
"$source_dir/scripts/check-layers" "$work"
file=$(find "$work/src/loaders" -name '*.cpp' | sort | head -n 1)
echo '#include "pages/main_menu/main_menu_page.h"' >> "$file"
line=$(wc -l < "$file")
if "$source_dir/scripts/check-layers" "$work" 2> "$work/out"; then
  echo "an include of pages/ under src/loaders/ passed the check" >&2
  exit 1
fi
expected="src/${file#"$work/src/"}:$line: includes \"pages/main_menu/main_menu_page.h\""
grep -qF "$expected" "$work/out" || { echo "the failure does not name $expected:"; cat "$work/out"; exit 1; } >&2
echo "1 passed, 0 failed"
