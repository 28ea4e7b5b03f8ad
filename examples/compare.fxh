// Tolerant comparisons for shader tests. Results that went through pow, sqrt,
// trigonometry or a division are never bit-exact across drivers, so tests
// compare them within a tolerance chosen for the quantity at hand.
#ifndef EXAMPLES_COMPARE_FXH
#define EXAMPLES_COMPARE_FXH

static const float PI = 3.14159265358979;

bool nearlyEqual(float a, float b, float tolerance)
{
    return abs(a - b) <= tolerance;
}

bool nearlyEqual(float2 a, float2 b, float tolerance)
{
    return all(abs(a - b) <= tolerance);
}

bool nearlyEqual(float3 a, float3 b, float tolerance)
{
    return all(abs(a - b) <= tolerance);
}

bool nearlyEqual(float4 a, float4 b, float tolerance)
{
    return all(abs(a - b) <= tolerance);
}

bool nearlyEqual(float3x3 a, float3x3 b, float tolerance)
{
    return nearlyEqual(a[0], b[0], tolerance)
        && nearlyEqual(a[1], b[1], tolerance)
        && nearlyEqual(a[2], b[2], tolerance);
}

bool nearlyEqual(float4x4 a, float4x4 b, float tolerance)
{
    return nearlyEqual(a[0], b[0], tolerance)
        && nearlyEqual(a[1], b[1], tolerance)
        && nearlyEqual(a[2], b[2], tolerance)
        && nearlyEqual(a[3], b[3], tolerance);
}

#endif
