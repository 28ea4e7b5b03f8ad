// The perspective projection maps the near plane to the backend's clip-space
// near depth (0 on Direct3D, -1 on OpenGL) and the far plane to 1, and keeps
// the field of view at the edges of the screen.
#include "compare.fxh"
#include "matrix.fxh"

float3 project(float4x4 projection, float3 viewPosition)
{
    float4 clip = mul(float4(viewPosition, 1.0), projection);
    return clip.xyz / clip.w;
}

bool runTest()
{
#if defined(NIMBRA_DIRECTX) == defined(NIMBRA_OPENGL)
    // Exactly one backend macro is defined.
    return false;
#endif
    float zNear = 0.5;
    float zFar = 100.0;
    float4x4 projection = perspectiveFovLH(0.5 * PI, 2.0, zNear, zFar);

    if (!nearlyEqual(project(projection, float3(0, 0, zNear)).z, CLIP_NEAR_DEPTH, 1e-5))
        return false;
    if (!nearlyEqual(project(projection, float3(0, 0, zFar)).z, 1.0, 1e-5))
        return false;
    // Depth grows monotonically between them.
    if (!(project(projection, float3(0, 0, 2.0)).z < project(projection, float3(0, 0, 3.0)).z))
        return false;

    // A 90 degree vertical field of view: at distance d the top of the screen
    // is at height d; with aspect 2 the right edge is at 2d.
    if (!nearlyEqual(project(projection, float3(0, 7, 7)).y, 1.0, 1e-5))
        return false;
    return nearlyEqual(project(projection, float3(14, 0, 7)).x, 1.0, 1e-5);
}
