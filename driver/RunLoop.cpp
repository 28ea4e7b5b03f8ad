#include "driver/RunLoop.h"

#include "driver/RunShaderTest.h"
#include "support/FileInStream.h"

#include <iostream>

namespace nimbra {

bool runTests(const RunOptions& options)
{
    for (const std::string& fileName : options.testFiles) {
        TestSettings settings;
        settings.profile = options.profile;
        settings.verbosity = options.verbosity;
        settings.backend = options.backend;

        FileInStream stream;
        if (!stream.open(fileName)) {
            std::cerr << "Failed to open: " << fileName << std::endl;
            return false;
        }
        if (!runShaderTest(options.includePaths, options.defines, settings, stream))
            return false;
    }
    return true;
}

} // namespace nimbra
