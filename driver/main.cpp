#include "driver/CommandLine.h"
#include "driver/RunLoop.h"

// Exit status 0 when every test passed, 1 otherwise (no arguments, a file that
// cannot be opened, a test that cannot be built or fails). Help, version and
// parse errors end the process inside the command-line library.
int main(int argc, char** argv)
{
    nimbra::RunOptions options;
    if (!nimbra::parseCommandLine(argc, argv, options))
        return 1;
    if (!nimbra::runTests(options))
        return 1;
    return 0;
}
