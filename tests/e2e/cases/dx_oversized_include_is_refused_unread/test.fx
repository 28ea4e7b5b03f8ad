#include "huge.fxh"
bool runTest()
{
    return true;
}
