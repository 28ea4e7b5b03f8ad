// Two loops of 20,000 iterations, a nested pair of 100 by 100 and a loop
// ended by break: about 50,000 iterations in all, within the 65,535 that the
// GL driver allows one invocation across all of its loops.
bool runTest()
{
    int n = 0;
    for (int i = 0; i < 20000 * int(g_testVector.y); ++i)
        n += 1;
    int m = 0;
    while (m < 20000 * int(g_testVector.y))
        m += 1;
    int k = 0;
    for (int a = 0; a < 100 * int(g_testVector.y); ++a)
        for (int b = 0; b < 100 * int(g_testVector.y); ++b)
            k += 1;
    int j = 0;
    do
    {
        j += 2;
        if (j >= 10)
            break;
    } while (true);
    return n == 20000 && m == 20000 && k == 10000 && j == 10;
}
