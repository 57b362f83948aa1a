#!/usr/bin/env bash
# Smoke run of kelto_plan and kelto_bench on tiny inputs: each must start,
# print exactly the expected lines (header and one row), report errors on
# standard error with the expected exit status. No timing is asserted.
# Usage: tools/smoke_tools.sh [BUILD_FOLDER]   (default build-tools)
set -u
build=${1:-build-tools}
passed=0
failed=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# check NAME STATUS STDOUT_REGEX STDERR_REGEX COMMAND...
# The regexes (extended, anchored) must match the whole of each output.
check() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4
    shift 4
    "$@" >"$tmp/out" 2>"$tmp/err"
    local status=$?
    local out err
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
    if [ "$status" -eq "$want_status" ] && [[ "$out" =~ ^${want_out}$ ]] && [[ "$err" =~ ^${want_err}$ ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name: $*"
        echo "  status $status (expected $want_status)"
        echo "  stdout:"; sed 's/^/    /' "$tmp/out"
        echo "  stderr:"; sed 's/^/    /' "$tmp/err"
    fi
}

num='[0-9]+\.[0-9]+'
nl=$'\n'

check "plan, one length" 0 "dct2 f64 8: [A-Za-z].*" "" \
    "$build/kelto_plan" --kind dct2 --dtype f64 8
check "plan, alias and error" 1 "dct4 f32 6: [A-Za-z].*" "dct4 f32 0: error: .+" \
    "$build/kelto_plan" --kind TYPE4 --dtype float32 --scaling ortho 0 6
check "bench, csv" 0 "kind,dtype,n,batch,kelto_ns,fftw_ns${nl}dct2,f32,4,1,${num},${num}" "" \
    "$build/kelto_bench" --kinds dct2 --dtypes f32 --lengths 4 --csv
check "bench, table without FFTW" 0 \
    "kind +dtype +n +batch +kelto ns +fftw ns +fftw/kelto${nl}mdct +f64 +4 +2 +${num} +- +-" "" \
    "$build/kelto_bench" --kinds mdct --dtypes f64 --lengths 4 --batch 2
check "bench, planning error" 1 "kind,dtype,n,batch,kelto_ns,fftw_ns" "dct1 f64 1: error: .+" \
    "$build/kelto_bench" --kinds dct1 --dtypes f64 --lengths 1 --csv

# The portable plan names no vectorised executor, on any processor; a bad ISA
# name is an argument error.
check "plan, portable ISA" 0 "dct2 f32 64: [^A]*${nl}dct3 f32 64: [^A]*" "" \
    sh -c "\"$build/kelto_plan\" --isa portable --kind dct2 --dtype f32 64 && \"$build/kelto_plan\" --kind dct3 --isa portable --dtype f32 64"
check "bench, portable ISA" 0 "kind,dtype,n,batch,kelto_ns,fftw_ns${nl}dct2,f64,32,1,${num},${num}" "" \
    "$build/kelto_bench" --isa portable --kinds dct2 --dtypes f64 --lengths 32 --csv
check "plan, bad ISA" 2 "" "kelto_plan: --isa takes native or portable, not 'avx'.*" \
    "$build/kelto_plan" --isa avx --kind dct2 8

echo "tools: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
