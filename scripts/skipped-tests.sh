#!/usr/bin/env bash
# Reads the JUnit file a ctest run wrote (--output-junit) and says how many of
# its tests did not run and why: a run as an ordinary user skips the tests
# that need root, and must not pass for the whole suite.
#   skipped-tests.sh RESULTS.xml LABEL
set -uo pipefail
results=$1
label=$2
if [ ! -f "$results" ]; then
  echo "test.sh: $label: no results file, so no count of skipped tests"
  exit 0
fi
awk -v label="$label" '
  function attr(line, key,   m) {
    if (match(line, key "=\"[^\"]*\"")) return substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3)
    return ""
  }
  /<testcase / { name = attr($0, "name"); notrun = ($0 ~ /status="notrun"/); reason = ""; why = ""; next }
  notrun && /<skipped / { why = attr($0, "message"); next }
  notrun && nextIsReason { reason = $0; nextIsReason = 0; next }
  notrun && /: Skipped$/ { nextIsReason = 1; next }
  /<\/testcase>/ {
    if (notrun) { count++; lines[count] = "  " name ": " (reason != "" ? reason : why) }
    notrun = 0; nextIsReason = 0
  }
  END {
    if (count == 0) { print "test.sh: " label ": no test was skipped"; exit }
    print "test.sh: " label ": " count " test(s) skipped, so this run is not the whole suite:"
    for (i = 1; i <= count; i++) print lines[i]
  }' "$results"
