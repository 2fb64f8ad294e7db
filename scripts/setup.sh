#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then configures, builds and
# installs both programs into app/. Safe to run again: it only does what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/stage.sh

PACKAGES=(
  g++ make ninja-build cmake pkg-config ccache python3
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql
  libzip-dev libfreexl-dev libxlsxwriter-dev libsqlite3-dev sqlite3 zlib1g-dev
  unixodbc unixodbc-dev odbc-postgresql postgresql
  libgtest-dev libgmock-dev libbenchmark-dev libzint-dev
  fonts-dejavu-core fonts-liberation fonts-liberation2
  zbar-tools poppler-utils locales
  cups cups-ppdc printer-driver-cups-pdf libcups2-dev
  clang lld libclang-rt-14-dev
)

stage_begin packages
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Root runs apt itself; anyone else through sudo, which must pass the
# non-interactive front end on to apt.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  else
    echo "These Debian packages are missing: ${missing[*]:-}" >&2
    echo "Install them as root (apt-get install --no-install-recommends ...), or install sudo, then run this again." >&2
    exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests also run under a Turkish locale, where C libraries print decimal
# commas unless the program stops them.
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  missing=(tr_TR.UTF-8)
  as_root localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
fi

stage_end

JOBS=$(nproc 2>/dev/null || echo 2)
# Ninja for a new build folder: a build with nothing to do costs it a second,
# make twenty. A folder keeps the generator it was made with.
GENERATOR=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then
  GENERATOR=(-G Ninja)
fi
# Configure every time: a run that failed half-way leaves a cache without a
# build system, and configuring an intact build folder costs a second.
stage configure cmake -S . -B build "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
stage_begin "Release build"
cmake --build build -j"$JOBS" 2>&1 | grep -v -E '^\[ *[0-9]+(%|/[0-9]+)\]|^(Consolidate|Scanning|Automatic MOC|Built target)' || true
# A failed build must stop here, even though the filter above swallowed the status.
cmake --build build -j"$JOBS" >/dev/null
stage_end
stage install cmake --install build >/dev/null
