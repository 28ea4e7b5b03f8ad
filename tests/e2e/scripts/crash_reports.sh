#!/usr/bin/env bash
# A test whose process faults, aborts, exits or runs out of memory fails with a
# line naming the file and the step it was in; the run exits 1, never with the
# signal's own status, and goes on only under --keep-going.
. "$(dirname "$0")/common.sh"
# Under the sanitizers the faults must reach the supervisor as the signals
# themselves, not as the sanitizer's own report and exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0"

passing_test pass.fx
for name in segv-device segv-compile bus-compile fpe-parameters abrt-draw terminate-readback \
            badalloc-compile badalloc-draw exit-draw; do
    passing_test "fault-$name.fx"
done

fault_host -v 1 --keep-going pass.fx fault-segv-device.fx fault-segv-compile.fx fault-bus-compile.fx \
    fault-fpe-parameters.fx fault-abrt-draw.fx fault-terminate-readback.fx fault-badalloc-compile.fx \
    fault-badalloc-draw.fx fault-exit-draw.fx pass.fx >out 2>err
check "keep-going status" 1 "$?"
check "keep-going output" "pass.fx: ok.
pass.fx: ok." "$(cat out)"
check "keep-going errors" "fault-segv-device.fx: error: Test crashed with SIGSEGV (Segmentation fault) while creating the device.
fault-segv-compile.fx: error: Test crashed with SIGSEGV (Segmentation fault) while compiling the effect.
fault-bus-compile.fx: error: Test crashed with SIGBUS (Bus error) while compiling the effect.
fault-fpe-parameters.fx: error: Test crashed with SIGFPE (Floating point exception) while setting the parameters.
fault-abrt-draw.fx: error: Test crashed with SIGABRT (Aborted) while drawing.
fault-terminate-readback.fx: error: Test crashed with SIGABRT (Aborted) while reading back the pixel.
fault-badalloc-compile.fx: error: Out of memory while compiling the effect.
fault-badalloc-draw.fx: error: Out of memory while drawing.
fault-exit-draw.fx: error: Test process exited with status 3 while drawing." "$(grep -v '^terminate called' err)"

# Without --keep-going the first crash ends the run.
fault_host -v 1 pass.fx fault-segv-compile.fx pass.fx >out 2>err
check "stop status" 1 "$?"
check "stop output" "pass.fx: ok." "$(cat out)"
check "stop errors" "fault-segv-compile.fx: error: Test crashed with SIGSEGV (Segmentation fault) while compiling the effect." "$(cat err)"

# Several processes report the same.
fault_host -j 3 -v 1 --keep-going pass.fx fault-bus-compile.fx pass.fx fault-badalloc-draw.fx pass.fx >out 2>err
check "parallel status" 1 "$?"
check "parallel output" "pass.fx: ok.
pass.fx: ok.
pass.fx: ok." "$(cat out)"
check "parallel errors" "fault-bus-compile.fx: error: Test crashed with SIGBUS (Bus error) while compiling the effect.
fault-badalloc-draw.fx: error: Out of memory while drawing." "$(cat err)"
finish
