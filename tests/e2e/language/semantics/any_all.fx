// any() and all() test each component against zero, for constants and for
// values known only when the program runs, of any shape.
bool runTest()
{
    float three = g_testVector.w;
    bool constants = all(float3(1, 1, 1)) && all(5.0) && any(-0.5) && any(float2(0, 2))
        && any(float3(0, 0, 1e-6)) && !any(float3(0, 0, 0)) && !all(float2(1, 0));
    bool runTime = any(three) && all(three) && !all(g_testVector) && any(g_testMatrix)
        && !all(g_testMatrix) && all(g_testMatrix + 1);
    return constants && runTime;
}
