#pragma once

#include "driver/RunOptions.h"

namespace nimbra {

// Runs the test files in command-line order and stops at the first one that
// cannot be opened (after "Failed to open: " and its name) or does not pass.
// True when every file was opened and passed.
bool runTests(const RunOptions& options);

} // namespace nimbra
