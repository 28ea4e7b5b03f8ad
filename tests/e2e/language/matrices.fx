// Row-major packing, mul in both orders, and the transposed parameter.
bool runTest()
{
    float4 y = float4(0, 1, 0, 0);

    // mul(M, v) takes v as a column and gives a column of M; mul(v, M) takes
    // v as a row and gives a row of M.
    bool column = all(mul(g_testMatrix, y) == float4(1, 5, 9, 13));
    bool row = all(mul(y, g_testMatrix) == float4(4, 5, 6, 7));

    // Indexing gives rows; the transposed parameter's rows are the columns.
    bool rows = all(g_testMatrix[2] == float4(8, 9, 10, 11)) &&
                all(g_testMatrixTranspose[2] == float4(2, 6, 10, 14));

    // Element names: _m01 counts from 0, _21 from 1.
    bool members = g_testMatrix._m01 == 1 && g_testMatrix._21 == 4 && g_testMatrixTranspose._m01 == 4;

    // transpose() agrees with the transposed parameter, row by row.
    float4x4 flipped = transpose(g_testMatrix);
    bool transposed = true;
    for (int i = 0; i < 4; i++)
        transposed = transposed && all(flipped[i] == g_testMatrixTranspose[i]);

    // M v equals v transpose(M).
    float4 v = g_testVector;
    bool agree = all(mul(g_testMatrix, v) == mul(v, g_testMatrixTranspose)) &&
                 all(mul(g_testMatrix, v) == float4(14, 38, 62, 86));

    // Matrix products: by the identity, and row 0 of M M.
    float4x4 identity = { 1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1 };
    bool product = all(mul(g_testMatrix, identity)[3] == float4(12, 13, 14, 15)) &&
                   all(mul(g_testMatrix, g_testMatrix)[0] == float4(56, 62, 68, 74));

    // A 3x3 corner taken by a cast.
    float3x3 corner = (float3x3)g_testMatrix;
    bool cast = all(corner[2] == float3(8, 9, 10)) && all(mul(corner, float3(0, 0, 1)) == float3(2, 6, 10));

    return column && row && rows && members && transposed && agree && product && cast;
}
