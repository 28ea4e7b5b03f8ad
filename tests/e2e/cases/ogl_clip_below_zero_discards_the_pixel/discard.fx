// A component below zero discards the pixel, so the target keeps its clear
// colour, opaque black, although the test returns true.
bool runTest()
{
    clip(float2(1, -g_testVector.y));
    return true;
}
