#!/bin/sh
# The layer check on a small planted tree (tests/Tools/layers): it must fail, and report exactly
# the offending includes listed in tests/Tools/layers.expected — every kind once, none of the
# allowed ones.
set -u
here=$(cd "$(dirname "$0")" && pwd)
checker=${1:-$here/../../tools/check-layers.sh}
output=$(sh "$checker" "$here/layers")
status=$?
if [ "$status" -ne 1 ]; then
  echo "check-layers exited $status on the planted tree; expected 1" >&2
  exit 1
fi
if ! printf '%s\n' "$output" | diff -u "$here/layers.expected" - >&2; then
  echo "check-layers reported other lines than expected (above)" >&2
  exit 1
fi
echo "check-layers caught the $(printf '%s\n' "$output" | wc -l) planted includes"
