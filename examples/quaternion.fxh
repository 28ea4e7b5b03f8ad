// Quaternions for rotations: xyz is the vector part, w the scalar part.
// quatMul(a, b) rotates by b first and then by a, as the matrix product
// A * B does for column vectors.
#ifndef EXAMPLES_QUATERNION_FXH
#define EXAMPLES_QUATERNION_FXH

static const float4 QUAT_IDENTITY = float4(0.0, 0.0, 0.0, 1.0);

// The rotation by `angle` radians about `axis` (any length, not zero),
// counter-clockwise when looking down the axis towards the origin.
float4 quatFromAxisAngle(float3 axis, float angle)
{
    float halfAngle = 0.5 * angle;
    return float4(normalize(axis) * sin(halfAngle), cos(halfAngle));
}

float4 quatMul(float4 a, float4 b)
{
    return float4(a.w * b.xyz + b.w * a.xyz + cross(a.xyz, b.xyz),
                  a.w * b.w - dot(a.xyz, b.xyz));
}

// For a unit quaternion the conjugate is the inverse rotation.
float4 quatConjugate(float4 q)
{
    return float4(-q.xyz, q.w);
}

// q v q* without building the matrix: two cross products.
float3 quatRotate(float4 q, float3 v)
{
    float3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

// The rotation matrix for row vectors: mul(v, quatToMatrix(q)) equals
// quatRotate(q, v).
float3x3 quatToMatrix(float4 q)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    return float3x3(
        1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y + w * z),       2.0 * (x * z - w * y),
        2.0 * (x * y - w * z),       1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z + w * x),
        2.0 * (x * z + w * y),       2.0 * (y * z - w * x),       1.0 - 2.0 * (x * x + y * y));
}

// Spherical interpolation along the shorter arc; falls back to a normalised
// linear blend when the two are so close that the sine below vanishes.
float4 quatSlerp(float4 a, float4 b, float t)
{
    float cosTheta = dot(a, b);
    if (cosTheta < 0.0)
    {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995)
        return normalize(lerp(a, b, t));
    float theta = acos(cosTheta);
    float sinTheta = sin(theta);
    return (sin((1.0 - t) * theta) * a + sin(t * theta) * b) / sinTheta;
}

#endif
