// Three-channel and two-channel normal-map texels.
#include "compare.fxh"
#include "normals.fxh"

bool runTest()
{
    // The flat texel (0.5, 0.5, 1) is the unperturbed normal.
    if (!nearlyEqual(unpackNormal(float3(0.5, 0.5, 1.0)), float3(0, 0, 1), 1e-6))
        return false;
    if (!nearlyEqual(packNormal(float3(0, 0, 1)), float3(0.5, 0.5, 1.0), 1e-6))
        return false;
    // Pack and unpack are inverses across the whole range.
    float3 n = normalize(float3(-0.3, 0.8, 0.52));
    if (!nearlyEqual(unpackNormal(packNormal(n)), n, 1e-6))
        return false;
    if (any(packNormal(n) < 0.0) || any(packNormal(n) > 1.0))
        return false;

    // Two channels: z is rebuilt so that the result has unit length.
    float3 rebuilt = unpackNormalXY(packNormal(n).xy);
    if (!nearlyEqual(rebuilt, n, 1e-5))
        return false;
    if (!nearlyEqual(unpackNormalXY(float2(0.5, 0.5)), float3(0, 0, 1), 1e-6))
        return false;
    // A texel outside the unit disc (filtering and compression produce them)
    // clamps z to 0 instead of taking the square root of a negative number.
    float3 outside = unpackNormalXY(float2(1.0, 1.0));
    return outside.z == 0.0 && !isnan(outside.z);
}
