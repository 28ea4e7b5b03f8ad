// No -I: lib/first.fxh is found beside this file, and first.fxh finds
// second.fxh beside itself. The decoys (lib/first.fxh beside the working
// directory, tests/second.fxh beside this file) must not be taken.
#include "lib/first.fxh"

bool runTest()
{
    return FIRST == 1 && SECOND == 2;
}
