bool runTest()
{
    int flags = 5;
    return (flags & 4) != 0
        && (flags >> 1) == 2;
}
