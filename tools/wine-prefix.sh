#!/usr/bin/env bash
# Prepares the Wine prefix that the tests and stand-in hosts run in.
#   tools/wine-prefix.sh <prefix-dir>
# Crashing programs exit non-zero and show no dialog, windows are not managed
# by a window manager (there is none under Xvfb), and Arial, which Wine lacks,
# is drawn with Liberation Sans. Idempotent: a stamp records the settings.
set -euo pipefail
prefix=$1
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wine=/usr/lib/wine/wine64

settings=$(cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"="velora-no-debugger.exe %ld %ld"
"Auto"="1"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
REG
)
stamp=$(printf '%s' "$settings" | sha256sum | cut -c1-16)
if [ -f "$prefix/.velora-ready" ] && [ "$(cat "$prefix/.velora-ready")" = "$stamp" ]; then
  exit 0
fi
if [ ! -f "$prefix/system.reg" ]; then
  echo "[wine-prefix] creating $prefix" >&2
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
printf '%s\n' "$settings" > "$prefix/velora-settings.reg"
"$wine" regedit /S "$prefix/velora-settings.reg" >/dev/null 2>&1
/usr/lib/wine/wineserver -w
echo "$stamp" > "$prefix/.velora-ready"
