#include "tonemap.fxh"

bool runTest()
{
    float3 color = float3(0.25, 1.0, 3.0);
    // exp2 may be an approximation on the GPU: compare within a relative tolerance.
    return nearlyEqual(applyExposure(color, 1.0), float3(0.5, 2.0, 6.0), 1e-5 * color)
        && nearlyEqual(applyExposure(color, -2.0), float3(0.0625, 0.25, 0.75), 1e-5 * color)
        && nearlyEqual(applyExposure(color, 0.0), color, 1e-5 * color);
}
