// Fails on purpose: the Reinhard curve maps 1 to 1/2, not to 1.
#include "tonemap.fxh"

bool runTest()
{
    return reinhard(float3(1.0, 1.0, 1.0)).g == 1.0;
}
