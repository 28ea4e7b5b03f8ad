bool runTest()
{
    float2 offsets[] = { 1, 2, 3 };
    return offsets[0].x == 1;
}
