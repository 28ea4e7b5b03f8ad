// Rejecting in a vertex program is a fault of the test, reported at the
// statement even inside a loop.
bool runTest()
{
    for (int i = 0; i < 4; i++) {
        if (g_testVector[i] > 10) {
            discard;
        }
    }
    return true;
}
