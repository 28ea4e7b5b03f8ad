#pragma once

#include "driver/TestSettings.h"
#include "render/RenderTypes.h"

#include <string>
#include <vector>

namespace nimbra {

// The parsed command line, owned by the entry point for the whole run.
struct RunOptions {
    std::vector<std::string> testFiles;   // command-line order, repeats kept
    DefineMap defines;                    // first definition of a name wins
    IncludePathSet includePaths;          // sorted, unique, stored as typed
    int verbosity = 0;
    BackendType backend = BACKEND_NONE;
    ProfileType profile = PROFILE_NONE;
};

} // namespace nimbra
