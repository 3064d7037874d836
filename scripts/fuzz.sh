#!/usr/bin/env bash
# Builds one fuzz target of tests/fuzz with clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for a number of seconds:
#
#   scripts/fuzz.sh TARGET SECONDS
#
# It needs the Debian packages clang-14 and libclang-rt-14-dev (libFuzzer and the sanitizer
# runtimes) and, for fs_call, bubblewrap, which scripts/install-deps.sh --fuzz installs. FUZZ_JOBS sets how many compilers
# the build runs at once (all cores by default).
#
# Targets: url page_call store_file update_manifest image base64 utf8 shortcut file_scope
# notification_call hand_off http_request fs_call.
# The run starts from tests/fuzz/reproducers/TARGET and tests/fuzz/seeds/TARGET and keeps what it
# learns in build-fuzz/corpus/TARGET; a finding (crash-*, oom-*, timeout-*) lands in
# build-fuzz/findings/TARGET. Once mended, a finding goes into tests/fuzz/reproducers/TARGET,
# which the ordinary test run replays.
set -euo pipefail
usage="usage: scripts/fuzz.sh TARGET SECONDS"
target=${1:?$usage}
seconds=${2:?$usage}
cd "$(dirname "$0")/.."
if [ ! -f "tests/fuzz/targets/$target.cpp" ]; then
  echo "fuzz: no target $target; the targets are: $(cd tests/fuzz/targets && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi

scripts/install-deps.sh --fuzz
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++-14 is missing; install the Debian packages clang-14 and libclang-rt-14-dev" >&2
  exit 1
fi
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build_dir"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_FUZZ=ON \
    -DQUENDA_BUILD_BENCH=OFF >"$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
fi
if ! cmake --build "$build_dir" --target "fuzz_$target" -j "${FUZZ_JOBS:-$(nproc)}" >"$build_dir/build-$target.log" 2>&1; then
  grep -E 'error|Error' "$build_dir/build-$target.log" | head -n 40
  echo "fuzz: the build failed; the whole log is in $build_dir/build-$target.log" >&2
  exit 1
fi

corpus="$build_dir/corpus/$target"
findings="$build_dir/findings/$target"
mkdir -p "$corpus" "$findings"
inputs=("$corpus")
for folder in "tests/fuzz/reproducers/$target" "tests/fuzz/seeds/$target"; do
  [ -d "$folder" ] && inputs+=("$folder")
done

dictionary=()
[ -f "tests/fuzz/dictionaries/$target.dict" ] && dictionary=(-dict="tests/fuzz/dictionaries/$target.dict")

# One allocation above 300 MiB is a finding: the largest image the program takes needs 256 MiB.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The file-system target writes and removes files: should a path ever slip out of the file scope,
# it finds the machine read-only, with only the build folder and a /tmp of its own writable.
sandbox=()
if [ "$target" = fs_call ]; then
  command -v bwrap >/dev/null 2>&1 || { echo "fuzz: fs_call runs only inside bwrap (Debian package bubblewrap)" >&2; exit 1; }
  build_path=$(cd "$build_dir" && pwd)
  sandbox=(bwrap --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp --bind "$build_path" "$build_path" --)
fi
exec "${sandbox[@]}" "$build_dir/bin/fuzz_$target" -max_total_time="$seconds" -malloc_limit_mb=300 -rss_limit_mb=4096 \
  -timeout=30 -artifact_prefix="$findings/" -print_final_stats=1 "${dictionary[@]}" "${inputs[@]}"
