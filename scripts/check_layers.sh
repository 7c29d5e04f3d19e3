#!/usr/bin/env bash
# Refuses an include that points up the layers. Each folder may include its
# own headers and those of the folders listed for it, nothing else:
#
#   platform/text   (the bottom: text helpers, money)
#   platform/db     platform/sheet     platform/ui     platform/print
#   register        (schema of a new embedded database, session, business text)
#   contracts       (the contract list shared by several windows)
#   reference  entry  reports  import   (the windows, one folder each)
#   app             (the shell: opens every window)
#
# Usage: scripts/check_layers.sh [SOURCE_DIR]; exit 1 with the offending lines.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [src/platform/text]="platform/text"
  [src/platform/db]="platform/text platform/db"
  [src/platform/sheet]="platform/text platform/sheet"
  [src/platform/ui]="platform/text platform/db platform/ui"
  [src/platform/print]="platform/text platform/db platform/ui platform/print"
  [src/register]="platform/text platform/db register"
  [src/contracts]="platform/text platform/db platform/ui register contracts"
  [src/reference]="platform/text platform/db platform/ui register reference"
  [src/entry]="platform/text platform/db platform/ui register contracts entry"
  [src/reports]="platform/text platform/db platform/ui platform/sheet platform/print register contracts reports"
  [src/import]="platform/text platform/db platform/ui platform/sheet register import"
  [src/app]="platform register contracts reference entry reports import app"
  [tools/admin]="platform/text platform/db platform/sheet register import"
  [tools/sqlite_ext]="platform/text platform/db"
)

status=0
for dir in "${!allowed[@]}"; do
  [ -d "$dir" ] || continue
  for file in "$dir"/*.h "$dir"/*.cpp; do
    [ -f "$file" ] || continue
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%\"*}
      [[ "$target" == */* ]] || continue   # a header of the same folder
      ok=0
      for prefix in ${allowed[$dir]}; do
        [[ "$target" == "$prefix"/* ]] && ok=1 && break
      done
      if ((ok == 0)); then
        echo "$file: includes \"$target\", which lies above or beside its layer" >&2
        status=1
      fi
    done < <(grep -E '^\s*#\s*include\s+"' "$file" || true)
  done
done
# A folder of src/ that the table does not know is a folder nobody placed.
for dir in src/*/ src/platform/*/; do
  dir=${dir%/}
  [[ "$dir" == src/platform ]] && continue
  [ -n "${allowed[$dir]+x}" ] || { echo "$dir: not in the layer table of scripts/check_layers.sh" >&2; status=1; }
done
exit $status
