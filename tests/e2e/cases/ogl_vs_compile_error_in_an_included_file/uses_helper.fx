// The helper it includes has an undeclared name on its third line.
#include "lib/helper.fxh"

bool runTest()
{
    return helper() == 1;
}
