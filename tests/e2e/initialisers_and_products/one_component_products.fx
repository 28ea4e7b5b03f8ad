// A one-component vector is the scalar it holds: mul() with a matrix
// scales every element, with a vector every component.
bool runTest()
{
    float1 s = float1(3);
    float2x2 m = float2x2(1, 2, 3, 4);
    float2x2 a = mul(s, m);
    float2x2 b = mul(m, float1(g_testVector.x + 3));
    float3x4 c = mul(int1(2), float3x4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
    return all(a[0] == float2(3, 6)) && all(a[1] == float2(9, 12)) && all(b[1] == float2(9, 12))
        && c[2][3] == 24 && all(mul(s, float2(1, 2)) == float2(3, 6));
}
