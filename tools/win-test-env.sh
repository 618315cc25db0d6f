# Sourced by the test scripts: an Xvfb display of our own on the first free
# number, the Wine prefix, and a persistent wineserver (it keeps every test
# program's start-up short); all stopped again when the script exits.
# Needs $repo.
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix" >/dev/null || exit 1
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY=":$display"
win_test_env_cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap win_test_env_cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
/usr/lib/wine/wineserver -p
WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64 wineboot >/dev/null 2>&1
