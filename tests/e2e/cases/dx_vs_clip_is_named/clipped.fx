bool runTest()
{
    float alpha = g_testVector.y - 0.5;
    clip(alpha);
    return true;
}
