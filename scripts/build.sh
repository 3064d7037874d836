#!/usr/bin/env bash
# Configures and builds into the build folder; quiet unless something fails.
set -uo pipefail
build_dir=${1:-build}
jobs=${2:-$(nproc)}
mkdir -p "$build_dir"
log="$build_dir/build.log"
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build "$build_dir" -j "$jobs"; } >"$log" 2>&1; then
  grep -E 'error|Error|undefined reference' "$log" | head -n 60
  echo "build failed; the whole log is in $log"
  exit 1
fi
