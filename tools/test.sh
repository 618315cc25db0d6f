#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# Windows build under Wine (with an Xvfb display of its own for the tests
# that draw), the native build of the core under the sanitizers, and a short
# bounded fuzzing run of each LUT reader, the preset reader and the state
# block reader.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
jobs=$(nproc)

"$repo/tools/bootstrap.sh" || exit 1
"$repo/tools/build.sh" win || exit 1
"$repo/tools/build.sh" native || exit 1
"$repo/tools/build.sh" tsan || exit 1
"$repo/tools/build.sh" fuzz || exit 1

prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix" || exit 1

# A display of our own, on the first free number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY=":$display"
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# A persistent wineserver keeps every test program's start-up short.
/usr/lib/wine/wineserver -p
WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64 wineboot >/dev/null 2>&1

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
echo "== LUT and preset readers under libFuzzer (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --test-dir "$repo/build/fuzz" --output-on-failure -j "$jobs" || status=1
exit $status
