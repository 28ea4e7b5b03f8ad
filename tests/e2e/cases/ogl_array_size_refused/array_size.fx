bool runTest()
{
    float a[-1];
    return true;
}
