// Two correct loops of 40,000 iterations: each alone is within the limit, but
// the GL driver's budget of 65,535 iterations is one for the whole invocation.
bool runTest()
{
    int n = 0;
    for (int i = 0; i < 40000 * int(g_testVector.y); ++i)
        n += 1;
    for (int i = 0; i < 40000 * int(g_testVector.y); ++i)
        n += 1;
    return n == 80000;
}
