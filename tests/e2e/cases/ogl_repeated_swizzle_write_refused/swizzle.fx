bool runTest()
{
    float4 a = g_testVector;
    a.xx = float2(5, 7);
    return a.x == 7;
}
