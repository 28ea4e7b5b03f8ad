// Helpers for pixel tests that reject pixels; this test calls none of them,
// so it runs in the vertex harness as well.
void rejectPixel() { discard; }
float keepPositive(float x) { clip(x); return x; }

bool runTest()
{
    return g_testVector.y == 1;
}
