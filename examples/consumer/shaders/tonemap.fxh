// Exposure and the Reinhard tone-mapping curve, with its inverse.
#ifndef TONEMAP_FXH
#define TONEMAP_FXH

// Scales a linear colour by 2^stops.
float3 applyExposure(float3 color, float stops)
{
    return color * exp2(stops);
}

// Maps [0, inf) onto [0, 1): c / (1 + c), per channel.
float3 reinhard(float3 color)
{
    return color / (1.0 + color);
}

// The inverse on [0, 1): c / (1 - c).
float3 reinhardInverse(float3 mapped)
{
    return mapped / (1.0 - mapped);
}

bool nearlyEqual(float3 a, float3 b, float3 tolerance)
{
    return all(abs(a - b) <= tolerance);
}

#endif
