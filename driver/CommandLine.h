#pragma once

#include "driver/RunOptions.h"

#include <iosfwd>

namespace TCLAP {
class ArgException;
}

namespace nimbra {

// Fills options from the argument vector. True when the tests are to be run.
// With no arguments it prints the information block and returns false. Help,
// version and parse errors are reported by the command-line library, which then
// ends the process itself (status 0 for help and version, 1 for errors).
bool parseCommandLine(int argc, const char* const* argv, RunOptions& options);

// The line for an argument that could not even be defined.
void writeArgError(std::ostream& out, const TCLAP::ArgException& error);

} // namespace nimbra
