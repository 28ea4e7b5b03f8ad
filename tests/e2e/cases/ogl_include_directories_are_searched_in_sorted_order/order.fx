// Both directories hold which.fxh; "alpha" sorts first, whatever the order
// on the command line.
#include "which.fxh"

bool runTest()
{
    return WHICH == 1;
}
