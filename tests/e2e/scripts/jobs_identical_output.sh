#!/usr/bin/env bash
# -j N runs tests in N processes, yet writes exactly what the serial run
# writes: the same bytes on each stream and in the same order where both
# streams go to one file; the same stop, the same exit status.
. "$(dirname "$0")/common.sh"

files=()
for i in $(seq 1 12); do
    passing_test "pass$i.fx"
    files+=("pass$i.fx")
done
red_test red.fx
broken_test broken.fx

compare() {
    local what=$1; shift
    lumenprobe -j 1 "$@" >serial.out 2>serial.err
    local serial_status=$?
    lumenprobe -j 1 "$@" >serial.both 2>&1
    for jobs in 2 3 0; do
        lumenprobe -j $jobs "$@" >parallel.out 2>parallel.err
        check "$what, -j $jobs: status" "$serial_status" "$?"
        check_files "$what, -j $jobs: standard output" serial.out parallel.out
        check_files "$what, -j $jobs: error stream" serial.err parallel.err
        lumenprobe -j $jobs "$@" >parallel.both 2>&1
        check_files "$what, -j $jobs: both streams in one file" serial.both parallel.both
    done
}

compare "all pass" -v 1 "${files[@]}"
compare "listings" -v 2 "${files[@]:0:4}" broken.fx
compare "stops at a failure" -v 1 "${files[@]:0:5}" red.fx "${files[@]:5}"
compare "stops at a compile error" -v 1 "${files[@]:0:3}" broken.fx "${files[@]:3}"
compare "stops at a missing file" -v 1 "${files[@]:0:7}" missing.fx "${files[@]:7}"
compare "keep going" --keep-going -v 1 pass1.fx broken.fx pass2.fx missing.fx red.fx "${files[@]:2}"
finish
