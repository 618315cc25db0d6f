#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in files and the
# stand-in OpenFX host, and renders the built-in test chart through
# Velora.ofx with a mix of the two example looks in examples/luts:
#   build/main/chart.png          the chart as it went in
#   build/main/velora-chart.png   the chart through the LUT mix
#
# With arguments, they go to velora-host instead, for your own image and
# LUTs (paths relative to where you are), e.g.
#   tools/main.sh --input photo.png --lut 1=look.cube --lut 2=other.3dl \
#                 --set "LUT 2 Intensity=50" --output photo-graded.png
# tools/main.sh --help lists every option.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/tools/bootstrap.sh"
"$repo/tools/build.sh" win >/dev/null
prefix=$repo/build/win/wineprefix
"$repo/tools/wine-prefix.sh" "$prefix"
host=("$repo/tools/wine-run.sh" "$prefix" "$repo/build/win/out/velora-host.exe")

if [ $# -gt 0 ]; then
  exec "${host[@]}" "$@"
fi

out=$repo/build/main
mkdir -p "$out"
luts=$repo/examples/luts
"${host[@]}" \
  --lut "1=Z:$luts/warm-film.cube" --lut "2=Z:$luts/teal-orange.3dl" \
  --set "LUT 1 Intensity=70" --set "LUT 2 Intensity=60" \
  --save-source "Z:$out/chart.png" --output "Z:$out/velora-chart.png"
echo "Rendered the built-in test chart through Velora.ofx with warm-film.cube at 70 %"
echo "and teal-orange.3dl at 60 %:"
echo "  ${out#"$repo/"}/chart.png          the chart as it went in"
echo "  ${out#"$repo/"}/velora-chart.png   the chart through the LUT mix"
echo "Your own image: tools/main.sh --input IMAGE.png --lut 1=LOOK.cube --output OUT.png (--help for more)"

# --- Photoshop: the same chart, looks and values through Velora.8bf in the
# stand-in Photoshop host ps-host, as a 16-bit document (Photoshop's 0..32768
# scale), compared with the OpenFX rendering above:
#   build/main/ps-chart.png       the chart through the Photoshop filter
# A registry of its own, started afresh, so the run does not depend on
# earlier ones.
ps_host=("$repo/tools/wine-run.sh" "$prefix" "$repo/build/win/out/ps-host.exe")
rm -f "$out/ps-registry.txt"
"${ps_host[@]}" \
  --registry "Z:$out/ps-registry.txt" \
  --lut "1=Z:$luts/warm-film.cube" --lut "2=Z:$luts/teal-orange.3dl" \
  --set "LUT 1 Intensity=70" --set "LUT 2 Intensity=60" \
  --output "Z:$out/ps-chart.png" --compare "Z:$out/velora-chart.png" --quiet
echo "Rendered the same chart through Velora.8bf in ps-host, as a 16-bit document:"
echo "  ${out#"$repo/"}/ps-chart.png        the chart through the Photoshop filter"
echo "Photoshop: tools/ps-host/ps-host.sh --input IMAGE.png --lut 1=LOOK.cube --output OUT.png (--help for more)"
