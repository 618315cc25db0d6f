#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own prefix.
#   tools/wine-run.sh <prefix-dir> <program.exe> [args...]
# Used as CMake's cross-compiling emulator, so ctest and test discovery never
# touch ~/.wine. VELORA_WINEPREFIX overrides the prefix.
set -euo pipefail
prefix=${VELORA_WINEPREFIX:-$1}; shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ -f "$prefix/.velora-ready" ] || "$here/wine-prefix.sh" "$prefix" >&2
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"
