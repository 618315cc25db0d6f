#!/usr/bin/env bash
# Runs ps-host, the stand-in Photoshop host, with the given arguments (paths
# relative to where you are), after installing and building what is missing
# as tools/main.sh does, e.g.
#   tools/ps-host/ps-host.sh --input photo.png --lut 1=look.cube \
#                            --set "LUT 1 Intensity=80" --output graded.png
# tools/ps-host/ps-host.sh --help lists every option.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$repo/tools/bootstrap.sh"
"$repo/tools/build.sh" win >/dev/null
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix"
exec "$repo/tools/wine-run.sh" "$prefix" "$repo/build/win/out/ps-host.exe" "$@"
