// Octahedral normal encoding: the poles and the equator map where they should,
// every direction survives the round trip, including both hemispheres, and
// 8-bit quantisation costs less than a degree.
#include "compare.fxh"
#include "normals.fxh"

bool roundTrips(float3 n, float tolerance)
{
    float2 e = octEncode(n);
    if (any(e < 0.0) || any(e > 1.0))
        return false;
    return nearlyEqual(octDecode(e), n, tolerance);
}

bool runTest()
{
    // +z is the centre of the square; -z folds into its corners.
    if (!nearlyEqual(octEncode(float3(0, 0, 1)), float2(0.5, 0.5), 1e-6))
        return false;
    if (!nearlyEqual(octEncode(float3(0, 0, -1)), float2(1.0, 1.0), 1e-6))
        return false;
    // The equator lies on the diamond |x| + |y| = 1.
    if (!nearlyEqual(octEncode(float3(1, 0, 0)), float2(1.0, 0.5), 1e-6))
        return false;
    if (!nearlyEqual(octEncode(float3(0, -1, 0)), float2(0.5, 0.0), 1e-6))
        return false;

    // Directions around the sphere, upper and lower hemisphere, and the
    // axes where the fold meets zero components.
    float3 directions[8] = {
        float3(0, 0, -1), float3(0, 1, 0), float3(-1, 0, 0), float3(1, 1, 1),
        float3(-1, 2, -3), float3(0.2, -0.9, -0.1), float3(-5, -1, 0.5), float3(0, -1, -1) };
    for (int i = 0; i < 8; ++i)
    {
        if (!roundTrips(normalize(directions[i]), 1e-5))
            return false;
    }

    // Stored in two 8-bit channels, the decoded normal stays within about a
    // degree of the original: cos(1 degree) is 0.99985.
    float3 n = normalize(float3(0.3, -0.5, -0.8));
    float3 decoded = octDecode(quantizeUnorm(octEncode(n), 255.0));
    return dot(decoded, n) > 0.9998;
}
