#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need,
# but only those that are missing, then configures and builds into build/.
#   scripts/setup.sh --packages-only   installs, builds nothing
#   EXTRA_PACKAGES="a b" scripts/setup.sh   installs those too (the benchmarks')
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc
  libsqlite3-dev sqlite3 libxlsxwriter-dev libfreexl-dev libminizip-dev libicu-dev
  unixodbc-dev tdsodbc libsqliteodbc fonts-thai-tlwg xvfb xauth imagemagick poppler-utils
  python3 python3-xlwt
  ${EXTRA_PACKAGES:-})

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--packages-only" ] && exit 0

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR"
