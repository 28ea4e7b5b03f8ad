// Several elements of a matrix, read and written through one swizzle.
bool runTest()
{
    float2 d = g_testMatrix._m01_m10;
    float3 e = g_testMatrix._11_22_44;
    float k = 2;
    float2x2 m = 0;
    m._11_22 = k;
    m._m01_m10 = float2(5, 6);
    return d.x == 1 && d.y == 4 && all(e == float3(0, 5, 15))
        && m[0][0] == 2 && m[1][1] == 2 && m[0][1] == 5 && m[1][0] == 6;
}
