#!/usr/bin/env bash
# Runs every test registered with CTest. Quiet when all pass (the summary line only); on a
# failure, the full log with the output of each failed test.
set -uo pipefail
build_dir=${1:-build}
jobs=${2:-$(nproc)}
log="$build_dir/ctest.log"

ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600 >"$log" 2>&1
rc=$?
if [ $rc -eq 0 ]; then
  grep -E 'tests passed|Total Test time' "$log"
else
  cat "$log"
fi
exit $rc
