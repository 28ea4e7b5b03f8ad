bool runTest()
{
#if defined(EMPTY) && SCALE == 2
    return g_testVector.y * SCALE == 2;
#else
    return false;
#endif
}
