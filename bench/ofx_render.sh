#!/usr/bin/env bash
# The OpenFX render action against ffmpeg's lut3d filter, side by side in
# one run, on the same 3840 x 2160 float frame, both on one thread:
#   - Velora.ofx: the whole render action as a host calls it (parameter
#     copy, render LUT rebuild and the per-pixel lookup), timed inside the
#     stand-in host;
#   - ffmpeg: lut3d with trilinear interpolation on a 17-point LUT over the
#     same pixels as planar float; its per-frame cost is the time with the
#     filter minus the time of the same run without it.
# Rounds alternate between the two. FRAMES (default 10) and ROUNDS
# (default 3) set the size.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
frames=${FRAMES:-10}
rounds=${ROUNDS:-3}
"$repo/tools/bootstrap.sh" --bench
"$repo/tools/build.sh" win >/dev/null
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench=("$repo/tools/wine-run.sh" "$prefix" "$repo/build/win/bench/ofx_render_bench.exe")
lut=$repo/examples/luts/warm-film.cube

ffmpeg_seconds() {   # ffmpeg_seconds <filter> -> wall seconds for all frames
  ffmpeg -nostdin -hide_banner -nostats -benchmark -filter_threads 1 -threads 1 \
    -f rawvideo -pix_fmt gbrpf32le -s 3840x2160 -stream_loop $((frames - 1)) -i "$work/frame.raw" \
    -vf "$1" -f null - 2>&1 | sed -n 's/^bench: utime.*rtime=\([0-9.]*\)s.*/\1/p'
}

"${bench[@]}" --frames 1 --write-raw "Z:$work/frame.raw" >/dev/null
ours=() theirs=()
for round in $(seq "$rounds"); do
  line=$("${bench[@]}" --frames "$frames")
  ours+=("$(printf '%s\n' "$line" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')")
  with=$(ffmpeg_seconds "lut3d=file=$lut:interp=trilinear")
  without=$(ffmpeg_seconds "null")
  theirs+=("$(awk -v a="$with" -v b="$without" -v n="$frames" 'BEGIN { printf "%.1f", (a - b) * 1000 / n }')")
  echo "round $round: Velora.ofx ${ours[-1]} ms/frame, ffmpeg lut3d ${theirs[-1]} ms/frame"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
echo "median: Velora.ofx render action $o ms/frame, ffmpeg lut3d trilinear $t ms/frame," \
     "ratio $(awk -v a="$o" -v b="$t" 'BEGIN { printf "%.2f", a / b }') (below 1: Velora is faster)"
