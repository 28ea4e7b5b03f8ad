#pragma once

#include "driver/RunOptions.h"
#include "driver/Worker.h"

namespace nimbra {

// Runs the options' test files in supervised test processes (time budget,
// contained crashes, parallel jobs, keep-going) and writes the JUnit report
// when one was asked for. True when every file was opened and passed and all
// output and the report were written.
// `runner` replaces runTestFile for hosts that wrap each test (fault-injecting
// test builds).
bool runSupervised(const RunOptions& options, FileRunner runner = FileRunner());

} // namespace nimbra
