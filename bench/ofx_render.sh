#!/usr/bin/env bash
# The OpenFX render action against ffmpeg's lut3d filter, side by side in
# one run, on the same 3840 x 2160 frame:
#   - Velora.ofx: the whole render action as a host calls it (parameter
#     copy, render LUT rebuild and the per-pixel lookup), timed inside the
#     stand-in host, at 8, 16 and float bits on one thread, and in float over
#     the host's threads;
#   - ffmpeg: lut3d with trilinear interpolation on a 17-point LUT over the
#     same pixels as planar float, on one thread and on all; its per-frame
#     cost is the time with the filter minus the time of the same run
#     without it.
# Then velora-host with a 16-bit PNG of that size in and out against the
# ffmpeg command line doing the same. Rounds alternate between the two.
# FRAMES (default 10) and ROUNDS (default 3) set the size; ratios are
# ffmpeg's time over Velora's (above 1: Velora is faster).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
frames=${FRAMES:-10}
rounds=${ROUNDS:-3}
cores=$(nproc)
"$repo/tools/bootstrap.sh" --bench
"$repo/tools/build.sh" win >/dev/null
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=("$repo/tools/wine-run.sh" "$prefix")
bench=("${run[@]}" "$repo/build/win/bench/ofx_render_bench.exe")
lut=$repo/examples/luts/warm-film.cube

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

ffmpeg_seconds() {   # ffmpeg_seconds <threads> <filter> -> wall seconds for all frames
  ffmpeg -nostdin -hide_banner -nostats -benchmark -filter_threads "$1" -threads "$1" \
    -f rawvideo -pix_fmt gbrpf32le -s 3840x2160 -stream_loop $((frames - 1)) -i "$work/frame.raw" \
    -vf "$2" -f null - 2>&1 | sed -n 's/^bench: utime.*rtime=\([0-9.]*\)s.*/\1/p'
}
ffmpeg_frame_ms() {  # ffmpeg_frame_ms <threads>
  local with without
  with=$(ffmpeg_seconds "$1" "lut3d=file=$lut:interp=trilinear")
  without=$(ffmpeg_seconds "$1" "null")
  awk -v a="$with" -v b="$without" -v n="$frames" 'BEGIN { printf "%.1f", (a - b) * 1000 / n }'
}
velora_frame_ms() {  # velora_frame_ms <depth> <threads>
  "${bench[@]}" --frames "$frames" --depth "$1" --threads "$2" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p'
}

"${bench[@]}" --frames 1 --write-raw "Z:$work/frame.raw" >/dev/null
declare -A ours
ff1=() ffall=()
for round in $(seq "$rounds"); do
  for case in "byte one" "short one" "float one" "float all"; do
    set -- $case
    ours[$1-$2]+="$(velora_frame_ms "$1" "$2") "
  done
  ff1+=("$(ffmpeg_frame_ms 1)")
  ffall+=("$(ffmpeg_frame_ms "$cores")")
done
f1=$(median "${ff1[@]}") fall=$(median "${ffall[@]}")
float1=$(median ${ours[float-one]})
echo "OpenFX render action, 3840x2160, medians of $rounds rounds of $frames frames:"
for depth in byte short float; do
  o=$(median ${ours[$depth-one]})
  echo "  $depth, one thread: Velora $o ms, ffmpeg lut3d (one thread) $f1 ms: ratio $(ratio "$f1" "$o")" \
       "(aim at least 3.5); against float $(ratio "$o" "$float1") (aim at most 1.25)"
done
o=$(median ${ours[float-all]})
echo "  float, host threads ($cores processors): Velora $o ms, ffmpeg lut3d ($cores threads) $fall ms:" \
     "ratio $(ratio "$fall" "$o") (aim at least 2)"

# velora-host with a 16-bit PNG in and out, against ffmpeg's command line.
ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "testsrc2=size=3840x2160" -frames:v 1 \
  -pix_fmt rgba64be "$work/in.png"
now() { date +%s.%N; }
host_s=() cli_s=()
for round in $(seq "$rounds"); do
  t0=$(now)
  "${run[@]}" "$repo/build/win/out/velora-host.exe" --input "Z:$work/in.png" --lut "1=Z:$lut" --depth 16 \
    --output "Z:$work/velora.png" >/dev/null
  t1=$(now)
  ffmpeg -nostdin -hide_banner -loglevel error -y -threads "$cores" -i "$work/in.png" \
    -vf "lut3d=file=$lut:interp=trilinear" -pix_fmt rgba64be "$work/ffmpeg.png"
  t2=$(now)
  host_s+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  cli_s+=("$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')")
done
h=$(median "${host_s[@]}") c=$(median "${cli_s[@]}")
echo "velora-host, 3840x2160 16-bit PNG in and out (whole process): $h s; ffmpeg command line: $c s:" \
     "velora-host takes $(ratio "$h" "$c") times as long (aim at most 2)"
