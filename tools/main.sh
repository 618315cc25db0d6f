#!/usr/bin/env bash
# Installs what is missing, builds the three plug-in files and shows them
# with their exported entry points.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/tools/bootstrap.sh"
"$repo/tools/build.sh" win
out=$repo/build/win/out
for f in "$out/Velora.ofx.bundle/Contents/Win64/Velora.ofx" "$out/Velora.aex" "$out/Velora.8bf"; do
  exports=$(x86_64-w64-mingw32-objdump -p "$f" | awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next}
    t && /^\t\[ *[0-9]+\]/ {print $NF; next} t && !/^\t/ {t=0}' | tr '\n' ' ')
  printf '%s (%s bytes): exports [%s]\n' "${f#"$repo/"}" "$(stat -c %s "$f")" "${exports% }"
done
