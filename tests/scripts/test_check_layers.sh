#!/usr/bin/env bash
# The layer check passes on the tree as it is and refuses an upward include
# (a platform unit including a window) or a folder nobody placed.
set -euo pipefail
src_dir="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$src_dir/scripts/check_layers.sh" "$src_dir"

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/platform/ui" "$tmp/src/entry"
printf '#include "entry/UEntry_LoanDebtor.h"\n' > "$tmp/src/platform/ui/Up.cpp"
if bash "$src_dir/scripts/check_layers.sh" "$tmp" 2>"$tmp/out"; then
  echo "an include from platform/ui up to entry was not refused"; exit 1
fi
grep -q 'src/platform/ui/Up.cpp: includes "entry/UEntry_LoanDebtor.h"' "$tmp/out"

rm "$tmp/src/platform/ui/Up.cpp"; mkdir -p "$tmp/src/misc"
if bash "$src_dir/scripts/check_layers.sh" "$tmp" 2>"$tmp/out"; then
  echo "an unplaced folder was not refused"; exit 1
fi
grep -q 'src/misc: not in the layer table' "$tmp/out"
echo ok
