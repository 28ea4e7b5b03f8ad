// Runs far longer than a one-second budget: every covered pixel takes a
// 60000-step loop whose result the verdict depends on.
bool runTest()
{
    float acc = g_testVector.x;
    for (int i = 0; i < 60000; ++i)
        acc = sin(acc * 1.0001 + g_testVector.y * float(i));
    return acc < 2.0;
}
