// g_testVector.y is 1 and never changes: this loop never ends. The GL driver
// would cut it short and the test would pass.
bool runTest()
{
    float x = 0.0;
    while (g_testVector.y > 0.0)
    {
        x += 1.0;
    }
    return x > 0.0;
}
