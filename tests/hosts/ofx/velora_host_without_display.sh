#!/usr/bin/env bash
# velora_host_without_display.sh <wine-run.sh> <prefix> <velora-host.exe> <plug-in bundle> <work folder>
# velora-host asked to open the editor where no X display is reachable: it
# says why and ends with the usage exit code, writing nothing. (A Wine
# program cannot take the display away from the programs it starts, so the
# run is made from here.)
set -uo pipefail
run=$1 prefix=$2 host=$3 bundle=$4 work=$5
mkdir -p "$work"
out=$work/no-display.png
rm -f "$out"
output=$(env -u DISPLAY "$run" "$prefix" "$host" --plugin "Z:$bundle" --open-gui --output "Z:$out" 2>&1)
status=$?
fail() { echo "velora-host without a display: $1 (exit $status): $output" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit code is not 1"
case $output in *"--open-gui needs a display"*) ;; *) fail "no word of the display" ;; esac
[ ! -e "$out" ] || fail "an output was written"
echo "velora-host without a display: $output"
