#!/usr/bin/env bash
# The whole test suite once more, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, including a short run of every
# fuzz target (tests/fuzz). Any finding ends its test with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/stage.sh
JOBS=$(nproc 2>/dev/null || echo 2)
for arg in "$@"; do
  case "$arg" in -j[0-9]*) JOBS=${arg#-j} ;; esac
done

# Findings are fatal; leaks of the libraries we do not build are listed in
# the suppressions file. Set before building: the test lists are read by
# running the test programs.
# intercept_tls_get_addr=0: with a Turkish locale the runtime's record of the
# dynamic TLS blocks of loaded-and-unloaded libraries goes stale and the leak
# check at exit crashes reading one ("Tracer caught signal 11", DTLS).
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:abort_on_error=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tests/sanitizers/ubsan.supp"

# Line tables are enough for the reports and keep the build quick. A process
# start costs about a second here, so ctest runs the cases of a test suite in
# slices of a few per process instead of one each (the Release suite still
# runs every case on its own).
GENERATOR=()
if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then
  GENERATOR=(-G Ninja)
fi
stage "sanitizer configure" cmake -S . -B build-asan "${GENERATOR[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DDEPORA_SANITIZE=ON -DDEPORA_FUZZ=ON -DDEPORA_FUZZ_SECONDS="${DEPORA_FUZZ_SECONDS:-20}" \
  -DDEPORA_TEST_PROCESS=slice >/dev/null

stage "sanitizer build" cmake --build build-asan -j"$JOBS" >/dev/null

# The fuzz targets run on their own after the suite, so that CI can tell
# their time apart; each one takes DEPORA_FUZZ_SECONDS whatever the machine.
export DEPORA_BUILD_DIR=build-asan
stage "sanitizer suite" bash scripts/test.sh -LE fuzz "$@"
stage fuzz bash scripts/test.sh -L fuzz "$@"
