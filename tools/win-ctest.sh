#!/usr/bin/env bash
# Runs ctest on the Windows tree as tools/test.sh does (an Xvfb display of
# its own, a persistent wineserver), with the given ctest arguments, e.g.
#   tools/win-ctest.sh -R 'AeEntry|AeHost' -j 8
# For working on a few tests; tools/test.sh stays the one command that runs
# everything.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/tools/win-test-env.sh"
ctest --test-dir "$repo/build/win" --output-on-failure "$@"
