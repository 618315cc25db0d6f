#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# Windows build under Wine (with an Xvfb display of its own for the tests
# that draw), the native build of the core under the sanitizers, and a short
# bounded fuzzing run of each reader of outside input (LUT files, presets,
# state blocks and their Base64 text, velora-host's and ae-host's project
# files, the After Effects sequence data, the Photoshop filter's stored
# state). The benchmarks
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
# Under heavy parallel load a Wine process now and then fails to start. Only
# when every failed test is such a one (not one line of it ran) are those
# tests run once more, one at a time; any test that ran and failed fails the
# run at once.
report=$repo/build/win/Testing/win-tests.xml
rm -f "$report"
if ! ctest --test-dir "$repo/build/win" --output-on-failure -j "$jobs" --output-junit "$report"; then
  if "$repo/tools/win-start-failures.sh" "$report"; then
    echo "== Windows build: the tests above never started under Wine; running them once more, one at a time"
    ctest --test-dir "$repo/build/win" --rerun-failed --output-on-failure || status=1
  else
    status=1
  fi
fi
echo "== native build (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --test-dir "$repo/build/native" --output-on-failure -j "$jobs" || status=1
echo "== native build (ThreadSanitizer)"
ctest --test-dir "$repo/build/tsan" --output-on-failure -j "$jobs" || status=1
# bounded fuzzing run of each reader of outside input (LUT files, presets,
# state blocks and their Base64 text, velora-host's and ae-host's project
# files, the After Effects sequence data, the Photoshop filter's stored
# state).
ctest --test-dir "$repo/build/fuzz" --output-on-failure -j "$jobs" || status=1
exit $status
