bool runTest()
{
    discard;
    return true;
}
