// Matrices of one row or one column.
bool runTest()
{
    float1x3 row = float1x3(1, 2, 3);
    float3x1 column = float3x1(4, 5, g_testVector.w * 2);
    float1x1 one = float1x1(7);
    return row._m02 == 3 && all(row[0] == float3(1, 2, 3)) && column._m20 == 6 && column[1][0] == 5
        && one._11 == 7 && mul(row, column)._m00 == 32 && (row * row)._m01 == 4;
}
