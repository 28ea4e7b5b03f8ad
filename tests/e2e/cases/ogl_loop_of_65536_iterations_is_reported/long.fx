// A correct loop, one iteration longer than the GL driver runs loops.
bool runTest()
{
    int n = 0;
    for (int i = 0; i < 65536 * int(g_testVector.y); ++i)
    {
        n += 1;
    }
    return n == 65536;
}
