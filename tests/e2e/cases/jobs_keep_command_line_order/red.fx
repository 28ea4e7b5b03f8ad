// Fails wherever it runs: the pixel is red.
bool runTest()
{
    return g_testVector.y == 2.0;
}
