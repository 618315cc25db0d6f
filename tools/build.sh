#!/usr/bin/env bash
# Configures and builds one of the trees:
#   tools/build.sh win      Windows x86-64 plug-in files and tests (build/win)
#   tools/build.sh native   the portable core and its tests under ASan/UBSan (build/native)
#   tools/build.sh tsan     the same under ThreadSanitizer (build/tsan)
#   tools/build.sh fuzz     the core's fuzz targets, clang with ASan/UBSan (build/fuzz)
#   tools/build.sh bench    the native benchmarks, optimised, no sanitizers (build/bench;
#                           needs tools/bootstrap.sh --bench)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:?usage: tools/build.sh win|native|tsan|fuzz|bench}
case "$kind" in
  win)    args=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake") ;;
  native) args=(-DVELORA_SANITIZE=address,undefined) ;;
  tsan)   args=(-DVELORA_SANITIZE=thread) ;;
  fuzz)   args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELORA_SANITIZE=address,undefined
                -DVELORA_FUZZ=ON) ;;
  bench)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BENCH=ON) ;;
  *) echo "tools/build.sh: unknown tree $kind" >&2; exit 2 ;;
esac
dir=$repo/build/$kind
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$repo" -B "$dir" -G Ninja -DVELORA_DEPS="${VELORA_DEPS:-$repo/build/deps}" "${args[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
