#include "pipe.fxh"
bool runTest()
{
    return true;
}
