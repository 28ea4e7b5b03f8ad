#include "driver/SupervisedRun.h"

#include "driver/JunitReport.h"
#include "driver/RunLoop.h"
#include "driver/Supervisor.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

namespace nimbra {

bool runSupervised(const RunOptions& options, FileRunner runner)
{
    if (!runner)
        runner = [&options](std::size_t index) { return runTestFile(options, index); };
    SupervisorSettings settings;
    settings.jobs = options.jobs;
    settings.timeoutSeconds = options.timeoutSeconds;
    settings.keepGoing = options.keepGoing;
    settings.keepOutput = !options.junitFile.empty();
    Supervisor supervisor(options.testFiles, std::move(runner), settings);
    bool passed = supervisor.run();

    if (!options.junitFile.empty()) {
        const std::string report = junitReport(supervisor.records(), "lumenprobe");
        if (!writeFileAtomically(options.junitFile, report)) {
            const std::string line =
                "Failed to write the JUnit report " + options.junitFile + ": " + std::strerror(errno) + "\n";
            (void)!write(STDERR_FILENO, line.data(), line.size());
            passed = false;
        }
    }
    return passed;
}

} // namespace nimbra
