bool runTest()
{
    return true;
}
