// Matrix helpers for the row-vector convention of Direct3D and of our effects:
// a point transforms as mul(p, M), so M = A * B applies A first, and the
// translation lives in the fourth row.
#ifndef EXAMPLES_MATRIX_FXH
#define EXAMPLES_MATRIX_FXH

float4x4 translationMatrix(float3 t)
{
    return float4x4(1.0, 0.0, 0.0, 0.0,
                    0.0, 1.0, 0.0, 0.0,
                    0.0, 0.0, 1.0, 0.0,
                    t.x, t.y, t.z, 1.0);
}

float4x4 scaleMatrix(float3 s)
{
    return float4x4(s.x, 0.0, 0.0, 0.0,
                    0.0, s.y, 0.0, 0.0,
                    0.0, 0.0, s.z, 0.0,
                    0.0, 0.0, 0.0, 1.0);
}

// Rotation by `angle` radians about the z axis, x towards y.
float3x3 rotationZ(float angle)
{
    float s = sin(angle), c = cos(angle);
    return float3x3( c,   s,   0.0,
                    -s,   c,   0.0,
                     0.0, 0.0, 1.0);
}

// Rotation about the x axis, y towards z.
float3x3 rotationX(float angle)
{
    float s = sin(angle), c = cos(angle);
    return float3x3(1.0, 0.0, 0.0,
                    0.0,  c,   s,
                    0.0, -s,   c);
}

float4x4 toMatrix4(float3x3 m)
{
    return float4x4(float4(m[0], 0.0),
                    float4(m[1], 0.0),
                    float4(m[2], 0.0),
                    float4(0.0, 0.0, 0.0, 1.0));
}

float3x3 upper3x3(float4x4 m)
{
    return float3x3(m[0].xyz, m[1].xyz, m[2].xyz);
}

float determinant3x3(float3x3 m)
{
    return dot(m[0], cross(m[1], m[2]));
}

// The inverse from the adjugate: the cross products of row pairs are the
// columns of det * inverse. The caller checks the determinant when the matrix
// may be singular; here a singular matrix gives infinities.
float3x3 inverse3x3(float3x3 m)
{
    float3x3 adjugateT = float3x3(cross(m[1], m[2]),
                                  cross(m[2], m[0]),
                                  cross(m[0], m[1]));
    return transpose(adjugateT) / determinant3x3(m);
}

// Normals transform with the inverse transpose of the upper 3x3, so that they
// stay perpendicular to surfaces under non-uniform scaling.
float3x3 normalMatrix(float4x4 world)
{
    return transpose(inverse3x3(upper3x3(world)));
}

// A left-handed perspective projection (+z into the screen). Clip-space depth
// differs between the APIs: Direct3D maps the near plane to 0, OpenGL to -1;
// both map the far plane to 1.
#ifdef NIMBRA_DIRECTX
static const float CLIP_NEAR_DEPTH = 0.0;
#else
static const float CLIP_NEAR_DEPTH = -1.0;
#endif

float4x4 perspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    float yScale = 1.0 / tan(0.5 * fovY);
    float xScale = yScale / aspect;
#ifdef NIMBRA_DIRECTX
    float zScale = zFar / (zFar - zNear);
    float zOffset = -zNear * zFar / (zFar - zNear);
#else
    float zScale = (zFar + zNear) / (zFar - zNear);
    float zOffset = -2.0 * zNear * zFar / (zFar - zNear);
#endif
    return float4x4(xScale, 0.0,    0.0,     0.0,
                    0.0,    yScale, 0.0,     0.0,
                    0.0,    0.0,    zScale,  1.0,
                    0.0,    0.0,    zOffset, 0.0);
}

#endif
