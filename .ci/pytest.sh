#!/usr/bin/env bash
# Runs the Python suite with the interpreter command given; "no tests
# collected" (exit 5) is not a failure.
set -u
cd "$(dirname "$0")/.."
$1 -m pytest tests/python -q -p no:cacheprovider
rc=$?
if [ "$rc" -eq 5 ]; then exit 0; fi
exit "$rc"
