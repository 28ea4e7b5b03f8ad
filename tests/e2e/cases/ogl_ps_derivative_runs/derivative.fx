// Derivatives exist only in pixel programs: in the vertex harness the GL
// driver refuses the program, and that is a compile error of the test.
bool runTest()
{
    return ddx(g_testVector.x) == 0;
}
