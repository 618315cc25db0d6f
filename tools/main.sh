#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in files and the
# stand-in hosts, and renders the built-in test chart through each plug-in
# file with the same mix of the two example looks in examples/luts, then
# checks that the pictures agree:
#   build/main/chart.png                    the chart as it went in
#   build/main/velora-chart.png             through Velora.ofx (velora-host)
#   build/main/velora-chart-ae.png          through Velora.aex as After Effects (ae-host)
#   build/main/velora-chart-premiere.png    through Velora.aex as Premiere Pro (ae-host)
#   build/main/velora-chart-ps.png          through Velora.8bf as Photoshop (ps-host)
#
# With arguments, they go to a stand-in host instead, for your own image
# and LUTs (paths relative to where you are): velora-host by default, or
# the one named first, e.g.
#   tools/main.sh --input photo.png --lut 1=look.cube --output photo-graded.png
#   tools/main.sh ae-host --input photo.png --lut 1=look.cube --depth 16 --output photo-graded.png
#   tools/main.sh ps-host --input photo.png --lut 1=look.cube --output photo-graded.png
# tools/main.sh [HOST] --help lists every option.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/tools/bootstrap.sh"
"$repo/tools/build.sh" win >/dev/null
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix"
run=("$repo/tools/wine-run.sh" "$prefix")
bin=$repo/build/win/out

if [ $# -gt 0 ]; then
  case $1 in
    velora-host|ae-host|ps-host) program=$1; shift ;;
    *) program=velora-host ;;
  esac
  exec "${run[@]}" "$bin/$program.exe" "$@"
fi

out=$repo/build/main
mkdir -p "$out"
luts=$repo/examples/luts
look=(--lut "1=Z:$luts/warm-film.cube" --lut "2=Z:$luts/teal-orange.3dl"
      --set "LUT 1 Intensity=70" --set "LUT 2 Intensity=60")
"${run[@]}" "$bin/velora-host.exe" "${look[@]}" --save-source "Z:$out/chart.png" --output "Z:$out/velora-chart.png"
# 16 bits a channel in the Adobe hosts, as close as their 0..32768 scale
# comes to the OpenFX render's float frame.
"${run[@]}" "$bin/ae-host.exe" --host ae --depth 16 "${look[@]}" --output "Z:$out/velora-chart-ae.png"
"${run[@]}" "$bin/ae-host.exe" --host premiere --depth 16 "${look[@]}" --output "Z:$out/velora-chart-premiere.png"
# Photoshop: a 16-bit document (Photoshop's 0..32768 scale) through
# Velora.8bf, with a descriptor registry of its own started afresh, so that
# the run does not start from the state an earlier one left.
rm -f "$out/ps-registry.txt"
"${run[@]}" "$bin/ps-host.exe" --registry "Z:$out/ps-registry.txt" "${look[@]}" --quiet \
  --output "Z:$out/velora-chart-ps.png"

# The pictures as they open from where the user is.
case $out/ in "$PWD"/*) shown=${out#"$PWD/"} ;; *) shown=$out ;; esac
echo "Rendered the built-in test chart with warm-film.cube at 70 % and teal-orange.3dl at 60 %:"
echo "  $shown/chart.png                   the chart as it went in"
echo "  $shown/velora-chart.png            through Velora.ofx in velora-host"
echo "  $shown/velora-chart-ae.png         through Velora.aex in ae-host as After Effects"
echo "  $shown/velora-chart-premiere.png   through Velora.aex in ae-host as Premiere Pro"
echo "  $shown/velora-chart-ps.png         through Velora.8bf in ps-host as Photoshop"

# The 16-bit scales differ (0..65535 with rounding, 0..32768 with
# truncation): a few steps of 1/65535 apart is agreement.
status=0
for picture in velora-chart-ae velora-chart-premiere velora-chart-ps; do
  printf '%s against velora-chart: ' "$picture"
  "${run[@]}" "$bin/picture-diff.exe" "Z:$out/velora-chart.png" "Z:$out/$picture.png" 16 || status=1
done
if [ $status -eq 0 ]; then
  echo "The plug-in files agree."
else
  echo "The plug-in files do NOT agree (see above)." >&2
fi
echo "Your own image: $0 [ae-host|ps-host] --input IMAGE.png --lut 1=LOOK.cube --output OUT.png (--help for more)"
exit $status
