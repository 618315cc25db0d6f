#!/usr/bin/env bash
# The test command runs a failed Windows test again only when its Wine
# process never started; every other failure must fail the run.
set -uo pipefail
script=${1:?usage: start_failures_test.sh <win-start-failures.sh>}
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
fails=0

case_() {   # case_ <title> <expected exit> <testcase elements...>
  local title=$1 want=$2; shift 2
  { echo '<?xml version="1.0" encoding="UTF-8"?>'; echo '<testsuite name="(empty)">'; printf '%s\n' "$@"
    echo '</testsuite>'; } > "$dir/report.xml"
  "$script" "$dir/report.xml" > "$dir/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $title: exit $got, expected $want"; sed 's/^/  /' "$dir/out"; fails=$((fails + 1))
  fi
}

element() {   # element <name> <status> <output>: one test case of a ctest JUnit report
  local failure=''
  [ "$2" = fail ] && failure='<failure message="Failed"/>'
  printf '<testcase name="%s" classname="%s" time="0.2" status="%s">\n%s\n<system-out>%s</system-out>\n</testcase>' \
    "$1" "$1" "$2" "$failure" "$3"
}
banner='Note: Google Test filter = X
[==========] Running 1 test from 1 test suite.
[ RUN      ] X'
no_start=$(element Lut.Reads fail '')
assertion=$(element Ae.Renders fail "$banner
ae_render_test.cpp:12: Failure
Expected equality of these values: 517 and 0")
passed=$(element Ps.Reads run "$banner")
script_test=$(element plugin_exports_aex fail '')
not_run='<testcase name="Ofx.Describes" classname="Ofx.Describes" time="0" status="notrun">
<skipped message="Unable to find executable"/>
</testcase>'
self_closing='<testcase name="Ofx.Loads" classname="Ofx.Loads" time="0" status="fail"/>'

case_ "a GoogleTest case that never started"           0 "$passed" "$no_start"
case_ "two that never started"                          0 "$no_start" "${no_start//Lut.Reads/Lut.Writes}"
case_ "a failed assertion"                              1 "$assertion"
case_ "a failed assertion beside one that never started" 1 "$no_start" "$assertion"
case_ "a test that is no GoogleTest case"               1 "$script_test"
case_ "a test that was not run"                         1 "$not_run"
case_ "a failed case written as one element"            0 "$self_closing"
case_ "nothing failed"                                  1 "$passed"

# The report names every failure.
case_ "listing" 1 "$no_start" "$assertion"
grep -qx "start: Lut.Reads" "$dir/out" && grep -qx "failed: Ae.Renders" "$dir/out" \
  || { echo "FAIL: the listing names each failure"; cat "$dir/out"; fails=$((fails + 1)); }

"$script" "$dir/missing.xml" >/dev/null 2>&1; [ $? = 2 ] || { echo "FAIL: a missing report"; fails=$((fails + 1)); }
[ "$fails" = 0 ] && echo "all cases passed"
exit $(( fails > 0 ))
