#!/usr/bin/env bash
# Builds the program and starts it on the embedded default database (created on
# first use in the user's data folder). Extra arguments go to the program,
# e.g. --database FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/bin/loandebtor "$@"
