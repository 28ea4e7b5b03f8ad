// Building world matrices from translation, scale and rotation in the
// row-vector convention: order matters, points move, directions do not.
#include "compare.fxh"
#include "matrix.fxh"

bool runTest()
{
    float4 position = float4(1, 2, 3, 1);
    float4 direction = float4(1, 2, 3, 0);
    float4x4 translate = translationMatrix(float3(10, 20, 30));
    float4x4 scale = scaleMatrix(float3(2, 3, 4));

    if (!nearlyEqual(mul(position, translate), float4(11, 22, 33, 1), 0.0))
        return false;
    // Directions (w = 0) ignore translation.
    if (!nearlyEqual(mul(direction, translate), direction, 0.0))
        return false;

    // Scale then translate versus translate then scale.
    if (!nearlyEqual(mul(position, mul(scale, translate)), float4(12, 26, 42, 1), 1e-5))
        return false;
    if (!nearlyEqual(mul(position, mul(translate, scale)), float4(22, 66, 132, 1), 1e-5))
        return false;

    // A quarter turn about z, then a move along x: x ends at (10, 1, 0).
    float4x4 world = mul(toMatrix4(rotationZ(0.5 * PI)), translationMatrix(float3(10, 0, 0)));
    if (!nearlyEqual(mul(float4(1, 0, 0, 1), world), float4(10, 1, 0, 1), 1e-5))
        return false;

    // Rotations about one axis compose by adding angles.
    return nearlyEqual(mul(rotationX(0.4), rotationX(0.8)), rotationX(1.2), 1e-6);
}
