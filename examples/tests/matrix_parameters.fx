// What the runner hands over: g_testMatrix holds 0 to 15 row by row under
// row-major packing, g_testMatrixTranspose its transpose, g_testVector 0 to 3.
// A library built on mul(v, M) depends on exactly this layout.
#include "compare.fxh"

bool runTest()
{
    if (any(g_testVector != float4(0, 1, 2, 3)))
        return false;

    // Rows and elements.
    if (any(g_testMatrix[1] != float4(4, 5, 6, 7)) || g_testMatrix[3][2] != 14.0)
        return false;
    if (g_testMatrix[0][1] != 1.0 || g_testMatrix[1][0] != 4.0)
        return false;
    if (g_testMatrixTranspose[0][1] != 4.0 || g_testMatrixTranspose[1][0] != 1.0)
        return false;
    if (!nearlyEqual(transpose(g_testMatrix), g_testMatrixTranspose, 0.0))
        return false;

    // A row vector on the left combines rows; on the right, it dots with rows.
    if (any(mul(g_testVector, g_testMatrix) != float4(56, 62, 68, 74)))
        return false;
    if (any(mul(g_testMatrix, g_testVector) != float4(14, 38, 62, 86)))
        return false;
    return all(mul(g_testVector, g_testMatrixTranspose) == mul(g_testMatrix, g_testVector));
}
