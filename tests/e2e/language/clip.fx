// clip discards the pixel only when a component is below zero.
bool runTest()
{
    clip(g_testVector.y - 0.5);
    clip(g_testVector.xyz);
    return true;
}
