#include "choice.fx"
bool runTest()
{
    return fromA();
}
