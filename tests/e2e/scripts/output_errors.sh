#!/usr/bin/env bash
# Output that cannot be written (a full disk, a closed stream, a reader that
# has gone) makes the run exit 1 with a line on the other stream.
. "$(dirname "$0")/common.sh"

passing_test pass.fx
red_test red.fx

lumenprobe -v 1 pass.fx pass.fx >/dev/full 2>err
check "full stdout status" 1 "$?"
check "full stdout line" "Failed to write to the standard output: No space left on device" "$(cat err)"

lumenprobe -v 1 pass.fx >&- 2>err
check "closed stdout status" 1 "$?"
check "closed stdout line" "Failed to write to the standard output: Bad file descriptor" "$(cat err)"

lumenprobe red.fx >out 2>/dev/full
check "full stderr status" 1 "$?"
check "full stderr line" "Failed to write to the error stream: No space left on device" "$(cat out)"

# Quiet passing runs write nothing, so nothing is lost.
lumenprobe pass.fx >/dev/full 2>err
check "quiet run status" 0 "$?"
check "quiet run errors" "" "$(cat err)"

# The library's own texts are checked too.
lumenprobe -h >/dev/full 2>err
check "help status" 1 "$?"
check "help line" "Failed to write to the standard output: No space left on device" "$(cat err)"

# A reader that stops reading: an error line, not a silent death by SIGPIPE.
lumenprobe -v 1 pass.fx pass.fx pass.fx 2>err | true
check "pipe status" 1 "${PIPESTATUS[0]}"
check "pipe line" "Failed to write to the standard output: Broken pipe" "$(cat err)"
finish
