#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# Windows build under Wine (with an Xvfb display of its own for the tests
# that draw), the native build of the core under the sanitizers, and a short
# bounded fuzzing run of each reader of outside input (LUT files, presets,
# state blocks and their Base64 text, velora-host's project files, the After
# Effects sequence data, the Photoshop filter's stored state). The benchmarks
# are built (the Windows ones with the Windows tree, the native ones in
# build/bench) so that they cannot rot, and never run here: bench/run.sh
# runs them.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
jobs=$(nproc)

"$repo/tools/bootstrap.sh" --bench || exit 1
"$repo/tools/build.sh" win || exit 1
"$repo/tools/build.sh" native || exit 1
"$repo/tools/build.sh" tsan || exit 1
"$repo/tools/build.sh" fuzz || exit 1
"$repo/tools/build.sh" bench || exit 1

. "$repo/tools/win-test-env.sh"

status=0
echo "== Windows build under Wine"
# Under heavy parallel load a Wine process now and then fails to start; a
# test that fails is run once more on its own, and both results are shown.
if ! ctest --test-dir "$repo/build/win" --output-on-failure -j "$jobs"; then
  echo "== Windows build: running the failed tests once more, one at a time"
  if ctest --test-dir "$repo/build/win" --rerun-failed --output-on-failure; then
    echo "!! The tests above failed once and passed when run again (see their first output above)."
  else
    status=1
  fi
fi
echo "== native build (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --test-dir "$repo/build/native" --output-on-failure -j "$jobs" || status=1
echo "== native build (ThreadSanitizer)"
ctest --test-dir "$repo/build/tsan" --output-on-failure -j "$jobs" || status=1
# bounded fuzzing run of each reader of outside input (LUT files, presets,
# state blocks and their Base64 text, velora-host's project files, the After
# Effects sequence data, the Photoshop filter's stored state).
ctest --test-dir "$repo/build/fuzz" --output-on-failure -j "$jobs" || status=1
exit $status
