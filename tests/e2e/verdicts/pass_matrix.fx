bool runTest()
{
    return g_testMatrix[0][1] == 1 && g_testMatrixTranspose[0][1] == 4;
}
