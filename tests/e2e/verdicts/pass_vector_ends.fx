bool runTest()
{
    return g_testVector.x == 0 && g_testVector.w == 3;
}
