// Passes wherever it runs.
bool runTest()
{
    return g_testVector.y == 1.0;
}
