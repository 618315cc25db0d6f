#!/usr/bin/env bash
# Builds the benchmarks (native, optimised, no sanitizers) in build/bench and
# runs them: the lookup against ffmpeg's lut3d filter, and the CUBE reader
# against reading and splitting the same lines.
#   bench/run.sh [rounds]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/tools/bootstrap.sh" --bench
dir=$repo/build/bench
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BENCH=ON \
    -DVELORA_DEPS="${VELORA_DEPS:-$repo/build/deps}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
status=0
"$dir/bench/lut_lookup_bench" "$@" || status=1
"$dir/bench/cube_read_bench" "$@" || status=1
exit $status
