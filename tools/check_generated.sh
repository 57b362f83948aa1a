#!/usr/bin/env bash
# Every kernel generator regenerates its files into a temporary folder and
# fails when a checked-in generated file differs from its output.
set -u
cd "$(dirname "$0")/.."
status=0
for gen in tools/gen_*.py; do
    python3 "$gen" --check || status=1
done
exit "$status"
