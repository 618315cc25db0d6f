#!/usr/bin/env bash
# check_exports.sh <dll> <objdump> "<expected exports, space separated>"
# Fails when the DLL exports anything else, or imports a non-system DLL
# (the C++ runtime must be linked in statically).
set -euo pipefail
dll=$1 objdump=$2 expected=$3
dump=$("$objdump" -p "$dll")
actual=$(printf '%s\n' "$dump" | awk '
  /^\[Ordinal\/Name Pointer\] Table/ {t=1; next}
  t && /^\t\[ *[0-9]+\]/ {print $NF; next}
  t && !/^\t/ {t=0}' | sort | tr '\n' ' ' | sed 's/ $//')
want=$(printf '%s\n' $expected | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$actual" != "$want" ]; then
  echo "exports of $(basename "$dll"): got [$actual], expected [$want]" >&2
  exit 1
fi
bad=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print $3}' | grep -viE '^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|msvcrt|d2d1|dwrite|windowscodecs|uuid|shlwapi|ws2_32|bcrypt|crypt32|uxtheme|dwmapi|imm32|version|msimg32|winmm|api-ms-win-[a-z0-9-]+)\.dll$' || true)
if [ -n "$bad" ]; then
  echo "$(basename "$dll") imports non-system DLLs: $bad" >&2
  exit 1
fi
echo "$(basename "$dll"): exports [$actual], system imports only"
