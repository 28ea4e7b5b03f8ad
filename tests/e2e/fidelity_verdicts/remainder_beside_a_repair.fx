// A remainder of constants in a program that also holds a product glslang
// refuses at first (float2x3 * float2x3, element by element in HLSL).
bool runTest()
{
    float2x3 a = float2x3(1, 2, 3, 4, 5, 6);
    float2x3 p = a * a;                                // p[1][2] = 6 * 6
    return p[1][2] == 36 && all(7 % float3(2, -2, 4) == float3(1, 1, 3)); // the sign of x
}
