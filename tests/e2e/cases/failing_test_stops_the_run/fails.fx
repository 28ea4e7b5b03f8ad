bool runTest()
{
    return g_testVector.x == 1.0;
}
