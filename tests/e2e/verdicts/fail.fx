// g_testVector.x is 0, so this is false.
bool runTest()
{
    return g_testVector.x == 1.0;
}
