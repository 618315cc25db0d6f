#!/usr/bin/env bash
# Builds and runs every benchmark, each printing its figures and ratios:
# natively (build/bench) the lookup kernels against ffmpeg's lut3d filter and
# the CUBE reader; under Wine (build/win) the render table rebuild, the
# per-pixel paths, the After Effects and Photoshop renders beside the OpenFX
# one, then bench/ofx_render.sh (the OpenFX render action at every depth and
# over the host's threads, and velora-host's PNG files, against ffmpeg).
#   bench/run.sh [rounds]
# Exits non-zero when any benchmark missed its aim or failed to run.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/tools/bootstrap.sh" --bench || exit 1
"$repo/tools/build.sh" bench >/dev/null || exit 1
"$repo/tools/build.sh" win >/dev/null || exit 1
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix" || exit 1
wine=("$repo/tools/wine-run.sh" "$prefix")
rounds=("$@")
status=0
step() { echo "== $*"; "$@" || { echo "!! $1 missed its aim or failed"; status=1; }; }

step "$repo/build/bench/bench/lut_lookup_bench" "${rounds[@]}"
step "$repo/build/bench/bench/cube_read_bench" "${rounds[@]}"
step "${wine[@]}" "$repo/build/win/bench/skin_rebuild_bench.exe"
step "${wine[@]}" "$repo/build/win/bench/pixel_path_bench.exe" "${rounds[@]}"
step "${wine[@]}" "$repo/build/win/bench/ae_render_bench.exe"
step "${wine[@]}" "$repo/build/win/bench/ps_render_bench.exe"
step "$repo/bench/ofx_render.sh"
exit $status
