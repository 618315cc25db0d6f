#!/usr/bin/env bash
# full_disk.sh <wine-run.sh> <prefix> <folder of the host programs> <example LUT folder> <work folder>
# Every stand-in host on a disk that takes only part of what it is given:
# the shell's limit on the size of a file (ulimit -f, with the signal it
# sends ignored) cuts a write short as a full disk does, and Wine reports
# the short write without an error. A run whose first file, or whose later
# file, is cut short says so, exits 3 and leaves every file as it was, with
# nothing left beside them. (Only a shell can set the limit for the
# programs it starts, so the runs are made from here.)
set -uo pipefail
run=$1 prefix=$2 bin=$3 luts=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
# Limited runs must not start the wineserver (it would inherit the limit):
# one runs for the prefix from here on.
WINEPREFIX=$prefix /usr/lib/wine/wineserver -p30 2>/dev/null
# A 4 x 4 RGB picture: small enough for any limit.
base64 -d >"$work/small.png" <<'EOF'
iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAKUlEQVR42g3HMQEAAAzCMIRVGGdFIXDLlyQSGxcTBIvjU6mt62cyOzcPp2MTQQYaK1UAAAAASUVORK5CYII=
EOF

failures=0
fail() { echo "full disk, $1" >&2; failures=$((failures + 1)); }

# check <host> <what is cut> <file cut> <its size limit in KiB> <run options...>
# Runs once without a limit, then with the options over the same files
# under the limit.
check() {
  local host=$1 what=$2 cut=$3 limit=$4
  shift 4
  local dir=$work/$host
  mkdir -p "$dir"
  local -a files
  case $host in
    velora-host|ae-host) files=(--output "Z:$dir/out.png" --project "Z:$dir/look.project") ;;
    ps-host) files=(--quiet --output "Z:$dir/out.png" --registry "Z:$dir/reg.txt" --record "Z:$dir/look.action") ;;
  esac
  local look=(--lut "1=Z:$luts/warm-film.cube")
  local output status
  output=$("$run" "$prefix" "$bin/$host.exe" "${files[@]}" "${look[@]}" --input "Z:$work/small.png" \
           --set "LUT 1 Intensity=30" 2>&1) || { fail "$host: the first run failed: $output"; return; }
  rm -rf "$dir.before"
  cp -r "$dir" "$dir.before"
  output=$(ulimit -f "$limit"; trap '' XFSZ
           "$run" "$prefix" "$bin/$host.exe" "${files[@]}" "${look[@]}" --set "LUT 1 Intensity=90" "$@" 2>&1)
  status=$?
  local want="$host: cannot write $what Z:$dir/$cut: the disk took only part of the data; no file was changed"
  [ "$status" -eq 3 ] || fail "$host, $cut cut: exit $status, not 3: $output"
  case $output in *"$want"*) ;; *) fail "$host, $cut cut: no \"$want\" in: $output" ;; esac
  diff -r "$dir.before" "$dir" >/dev/null || fail "$host, $cut cut: the files changed: $(diff -rq "$dir.before" "$dir")"
  echo "$output"
}

# The output itself (the built-in chart, some 360 KB) cut short, and a small
# output written before a file that holds the LUT (some 500 KB) is cut short.
for host in velora-host ae-host ps-host; do
  check "$host" "the image" out.png 64
done
check velora-host "the project" look.project 64 --input "Z:$work/small.png"
check ae-host "the project" look.project 64 --input "Z:$work/small.png"
check ps-host "the action" look.action 64 --input "Z:$work/small.png"

[ "$failures" -eq 0 ] || exit 1
echo "full disk: every host left its files as they were"
