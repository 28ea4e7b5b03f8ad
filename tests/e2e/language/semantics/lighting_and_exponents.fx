// lit() as the library defines it, and ldexp/frexp.
bool runTest()
{
    float4 l = lit(1.0, 0.5, 2.0);
    float e;
    float m = frexp(12.0, e);
    float e2;
    float m2 = frexp(-3.0 + g_testVector.x, e2);
    return all(l == float4(1, 1, 0.25, 1)) && lit(-1.0, 0.5, 2.0).z == 0
        && ldexp(1.5, 3.0) == 12.0 && ldexp(g_testVector.y, -2.0) == 0.25
        && m == 0.75 && e == 4 && m2 == -0.75 && e2 == 2;
}
