// Packing unit normals into texture channels and back.
#ifndef EXAMPLES_NORMALS_FXH
#define EXAMPLES_NORMALS_FXH

// Three channels: [-1, 1] stored as [0, 1], as in ordinary normal maps.
float3 packNormal(float3 n)
{
    return n * 0.5 + 0.5;
}

float3 unpackNormal(float3 texel)
{
    return texel * 2.0 - 1.0;
}

// Two-channel tangent-space normal maps (BC5 and the like) keep x and y and
// rebuild z, which is never negative in tangent space.
float3 unpackNormalXY(float2 texel)
{
    float2 xy = texel * 2.0 - 1.0;
    float z = sqrt(saturate(1.0 - dot(xy, xy)));
    return float3(xy, z);
}

// -1 or +1; unlike sign() it never returns 0, which the octahedral fold needs
// for normals lying in the xz or yz plane.
float2 signNotZero(float2 v)
{
    return float2(v.x >= 0.0 ? 1.0 : -1.0, v.y >= 0.0 ? 1.0 : -1.0);
}

// Octahedral encoding: a unit vector in two values in [0, 1], with nearly
// uniform precision over the whole sphere (G-buffers, compressed vertices).
float2 octEncode(float3 n)
{
    float2 p = n.xy / (abs(n.x) + abs(n.y) + abs(n.z));
    if (n.z < 0.0)
        p = (1.0 - abs(p.yx)) * signNotZero(p);
    return p * 0.5 + 0.5;
}

float3 octDecode(float2 encoded)
{
    float2 p = encoded * 2.0 - 1.0;
    float3 n = float3(p, 1.0 - abs(p.x) - abs(p.y));
    if (n.z < 0.0)
        n.xy = (1.0 - abs(n.yx)) * signNotZero(n.xy);
    return normalize(n);
}

// Quantises values in [0, 1] to what an unsigned normalised channel with the
// given number of levels (255 for 8 bits) would store.
float2 quantizeUnorm(float2 v, float levels)
{
    return round(saturate(v) * levels) / levels;
}

#endif
