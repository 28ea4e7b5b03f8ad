// Luminance weights: white is 1, green dominates, and the two standards differ
// where they should.
#include "compare.fxh"
#include "luminance.fxh"

bool runTest()
{
    if (!nearlyEqual(luminance(float3(1, 1, 1)), 1.0, 1e-6))
        return false;
    if (!nearlyEqual(lumaRec601(float3(1, 1, 1)), 1.0, 1e-6))
        return false;

    // Each primary contributes its own weight.
    if (!nearlyEqual(float3(luminance(float3(1, 0, 0)),
                            luminance(float3(0, 1, 0)),
                            luminance(float3(0, 0, 1))),
                     LUMA_REC709, 1e-6))
        return false;

    // Luminance is linear: a grey of level x has luminance x.
    if (!nearlyEqual(luminance(float3(0.37, 0.37, 0.37)), 0.37, 1e-6))
        return false;

    // Rec. 601 weighs red and blue more than Rec. 709.
    float3 magenta = float3(1, 0, 1);
    return lumaRec601(magenta) > luminance(magenta);
}
