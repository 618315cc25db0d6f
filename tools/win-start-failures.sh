#!/usr/bin/env bash
# Reads the JUnit report of a ctest run of the Windows tree and tells whether
# every failed test is one whose Wine process never got going: a GoogleTest
# case (a name with a dot) whose output lacks GoogleTest's "[==========]"
# banner, so not one line of the test ran. Under heavy parallel load Wine
# now and then fails to start a process; such a test may be run again. A
# test that ran and failed (an assertion, a crash, a time-out after the
# banner), a test that is no GoogleTest case, or one that was not run at all
# is a real failure.
#   tools/win-start-failures.sh <junit.xml>
# Prints one line per failed test ("start: NAME" or "failed: NAME"); exits 0
# when there is at least one failed test and all of them are start
# failures, 1 otherwise, 2 when the report cannot be read.
set -uo pipefail
report=${1:?usage: tools/win-start-failures.sh <junit.xml>}
[ -r "$report" ] || { echo "win-start-failures: cannot read $report" >&2; exit 2; }
awk '
  function finish() {
    if (name == "" || status == "run" || status == "disabled") return
    if (status == "fail" && index(name, ".") > 0 && !banner) { print "start: " name; starts++ }
    else { print "failed: " name; real++ }
  }
  /<testcase / {
    name = ""; status = ""; banner = 0
    if (match($0, / name="[^"]*"/)) name = substr($0, RSTART + 7, RLENGTH - 8)
    if (match($0, / status="[^"]*"/)) status = substr($0, RSTART + 9, RLENGTH - 10)
  }
  /<testcase .*\/>/ { finish(); name = ""; next }
  /\[==========\]/ { banner = 1 }
  /<\/testcase>/ { finish(); name = "" }
  END { exit (starts > 0 && real == 0) ? 0 : 1 }
' "$report"
