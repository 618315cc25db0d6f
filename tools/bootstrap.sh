#!/usr/bin/env bash
# Installs what the build needs from Debian's archive and builds the two
# libraries that Debian ships only for Linux (libsodium, GoogleTest) for the
# Windows target. Safe to run again: every step is skipped once its result
# exists, so a second run takes seconds.
#
#   tools/bootstrap.sh [--bench]
#
# Results go to $VELORA_DEPS (default: <repo>/build/deps).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=${VELORA_DEPS:-$repo/build/deps}
want_bench=0
for a in "$@"; do
  case "$a" in
    --bench) want_bench=1 ;;
    *) echo "bootstrap: unknown option $a" >&2; exit 2 ;;
  esac
done

say() { printf '[bootstrap] %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo >/dev/null 2>&1; then sudo "$@";
  else echo "bootstrap: need root (or sudo) to run: $*" >&2; exit 1; fi
}

packages=(
  cmake ninja-build make g++ pkg-config
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 wine xvfb xauth fonts-liberation
  libfmt-dev rapidjson-dev zlib1g-dev libsodium-dev
  dpkg-dev autoconf automake libtool xz-utils ca-certificates
  locales
  clang libclang-rt-dev
)
[ "$want_bench" = 1 ] && packages+=(ffmpeg libavfilter-dev libavutil-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$deps"

# --- Debian source packages, through a private sources list so that the
# system's apt configuration stays as it is.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
# The source packages come from the first Debian archive that the system's
# own apt configuration names (its uncommented entries, in the files apt
# reads); a system that names none gets no guess of ours.
apt_entry_files() {
  [ -f /etc/apt/sources.list ] && echo /etc/apt/sources.list
  find /etc/apt/sources.list.d -maxdepth 1 -type f \( -name '*.list' -o -name '*.sources' \) 2>/dev/null | sort
}
mirror=$(apt_entry_files | xargs -r grep -hE '^[[:space:]]*(URIs:|deb(-src)?[[:space:]])' 2>/dev/null \
         | grep -oE 'https?://[^ ]*/debian/?' | grep -v -- '-security' | head -n 1 || true)
if [ -z "$mirror" ]; then
  echo "bootstrap: the system's apt configuration (/etc/apt/sources.list, /etc/apt/sources.list.d) names no" \
       "Debian archive; add the archive this machine uses there and run the bootstrap again" >&2
  exit 1
fi
aptdir=$deps/apt
aptopts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
         -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache" -o "APT::Sandbox::User=root")

fetch_source() {   # fetch_source <package> -> extracted folder in $deps/src
  local pkg=$1 dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" 2>/dev/null | head -n 1)
  if [ -z "$dir" ]; then
    if [ ! -d "$aptdir/lists" ] || [ -z "$(ls -A "$aptdir/lists" 2>/dev/null)" ]; then
      mkdir -p "$aptdir/lists/partial" "$aptdir/sources.list.d" "$aptdir/cache/archives/partial"
      echo "deb-src $mirror $codename main" > "$aptdir/sources.list"
      say "reading the source index of $mirror $codename"
      apt-get "${aptopts[@]}" update -qq
    fi
    mkdir -p "$deps/src"
    say "fetching the Debian source of $pkg"
    (cd "$deps/src" && apt-get "${aptopts[@]}" source -qq "$pkg" >/dev/null 2>&1)
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "bootstrap: could not get the source of $pkg" >&2; exit 1; }
  echo "$dir"
}

# --- GoogleTest: the tests' CMake builds it from this source for each target.
gtest_src=$(fetch_source googletest)
ln -sfn "$gtest_src" "$deps/googletest"

# --- libsodium for x86_64-w64-mingw32 (static).
prefix=$deps/mingw
if [ ! -f "$prefix/lib/libsodium.a" ]; then
  src=$(fetch_source libsodium)
  say "building libsodium for Windows x86-64"
  work=$deps/build-libsodium
  # Kept after the build, so that a failure can be read afterwards.
  sodium_log=$deps/libsodium-build.log
  rm -rf "$work"; cp -a "$src" "$work"
  (
    # Chained: errexit does not hold inside a subshell that is tested.
    cd "$work" &&
      { [ -x configure ] || ./autogen.sh -s; } &&
      ./configure -q --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-shared --enable-static \
        --disable-dependency-tracking CC=x86_64-w64-mingw32-gcc-posix &&
      make -s -j"$(nproc)" &&
      make -s install
  ) >"$sodium_log" 2>&1 || {
    echo "bootstrap: building libsodium failed; its log: $sodium_log" >&2
    tail -n 20 "$sodium_log" >&2
    exit 1
  }
  rm -rf "$work"
fi

# --- libpng for x86_64-w64-mingw32 (static, over Debian's zlib for the
# target): the stand-in hosts' PNG files, where Wine's codec is slow.
if [ ! -f "$prefix/lib/libpng16.a" ]; then
  src=$(fetch_source libpng1.6)
  say "building libpng for Windows x86-64"
  work=$deps/build-libpng
  rm -rf "$work"; cp -a "$src" "$work"
  log=$deps/libpng-build.log
  (
    cd "$work"
    ./configure -q --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-shared --enable-static \
      --disable-dependency-tracking CC=x86_64-w64-mingw32-gcc-posix
    make -s -j"$(nproc)"
    make -s install
  ) >"$log" 2>&1 || { echo "bootstrap: building libpng failed; see $log" >&2; exit 1; }
  rm -rf "$work"
fi

# --- Header-only libraries, seen through a folder of their own so that the
# Windows build never has the Linux system include folder on its path.
mkdir -p "$deps/include"
ln -sfn /usr/include/fmt "$deps/include/fmt"
ln -sfn /usr/include/rapidjson "$deps/include/rapidjson"

say "ready ($deps)"
