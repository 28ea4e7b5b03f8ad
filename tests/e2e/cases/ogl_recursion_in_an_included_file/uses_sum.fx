#include "lib/sum.fxh"

bool runTest()
{
    return sumTo(3) == 6;
}
