// The three parameters hold exactly the values the runner promises.
bool runTest()
{
    bool ok = all(g_testVector == float4(0, 1, 2, 3));
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            ok = ok && g_testMatrix[r][c] == 4 * r + c;
            ok = ok && g_testMatrixTranspose[r][c] == 4 * c + r;
        }
    }
    return ok;
}
