#!/usr/bin/env bash
# Builds if needed and runs every test headless. The database tests run on
# SQLite and, through ODBC, on a throw-away PostgreSQL server started here
# unless DEPORA_PG_DSN already names one; the printing tests print on the
# queues of a throw-away CUPS scheduler (unless DEPORA_CUPS_DIR names one). DEPORA_BUILD_DIR names another
# build folder (configured before; scripts/sanitize.sh uses build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${DEPORA_BUILD_DIR:-build}
# A -jN among the arguments sets the jobs of the build as well as of ctest.
JOBS=$(nproc 2>/dev/null || echo 2)
for arg in "$@"; do
  case "$arg" in -j[0-9]*) JOBS=${arg#-j} ;; esac
done

# Configure every time: a run that failed half-way leaves a cache without a
# build system, and configuring an intact build folder costs a second (the
# options a folder was configured with stay in its cache).
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS" >/dev/null

export QT_QPA_PLATFORM=offscreen
# A Turkish desktop: nothing may depend on the process locale.
if locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  export LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8
fi

started_pg=""
if [ -z "${DEPORA_PG_DSN:-}" ] && [ -x /usr/lib/postgresql/15/bin/initdb ]; then
  PGWORK=$(mktemp -d /tmp/depora-pg.XXXXXX)
  if "$ROOT/scripts/pg_test_server.sh" start "$PGWORK" >"$PGWORK/start.log" 2>&1; then
    # shellcheck disable=SC1091
    . "$PGWORK/env"
    started_pg="$PGWORK"
    # A server started here is there to be used: no PostgreSQL case may skip.
    export DEPORA_REQUIRE_PG=1
  else
    echo "PostgreSQL test server did not start:"; cat "$PGWORK/start.log"
    # A server that came up before a later step failed is not left running.
    "$ROOT/scripts/pg_test_server.sh" stop "$PGWORK" >/dev/null 2>&1 || true
  fi
fi
# The print queues of the printing tests, on a CUPS scheduler of their own.
started_cups=""
if [ -z "${DEPORA_CUPS_DIR:-}" ] && [ -x /usr/sbin/cupsd ]; then
  CUPSWORK=$(mktemp -d /tmp/depora-cups.XXXXXX)
  if "$ROOT/scripts/cups_test_server.sh" start "$CUPSWORK" >"$CUPSWORK/start.log" 2>&1; then
    # shellcheck disable=SC1091
    . "$CUPSWORK/env"
    started_cups="$CUPSWORK"
    export DEPORA_REQUIRE_CUPS=1
  else
    echo "CUPS test server did not start:"; cat "$CUPSWORK/start.log"
    "$ROOT/scripts/cups_test_server.sh" stop "$CUPSWORK" >/dev/null 2>&1 || true
  fi
fi
cleanup() {
  [ -n "$started_pg" ] && "$ROOT/scripts/pg_test_server.sh" stop "$started_pg" >/dev/null 2>&1
  [ -n "$started_cups" ] && "$ROOT/scripts/cups_test_server.sh" stop "$started_cups" >/dev/null 2>&1
  true
}
trap cleanup EXIT

cd "$BUILD_DIR"
ctest --output-on-failure -j"$JOBS" --timeout 600 "$@"
