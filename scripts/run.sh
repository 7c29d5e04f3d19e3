#!/usr/bin/env bash
# Builds the program and starts it on the embedded default database (created on
# first use in the user's data folder). Extra arguments go to the program,
# e.g. --database FILE.
#   scripts/run.sh --demo   starts it on a demonstration database instead
#                           (build/demo.db: 200 contracts, made once), with
#                           the users of loandebtor-admin demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${1:-}" = "--demo" ]; then
  shift
  if [ ! -f build/demo.db ]; then
    build/bin/loandebtor-admin demo --database build/demo.db --contracts 200
  fi
  exec build/bin/loandebtor --database build/demo.db "$@"
fi
exec build/bin/loandebtor "$@"
