// fmod and % keep the sign of x: x - y * trunc(x / y), for floats and ints,
// folded or not.
bool runTest()
{
    float x = -5.5 + g_testVector.x;
    int a = -7 + (int)g_testVector.x;
    int b = -2 + (int)g_testVector.x;
    return fmod(x, 2.0) == -1.5 && fmod(-5.5, 2.0) == -1.5 && fmod(5.5, -2.0) == 1.5
        && x % 2 == -1.5 && -5.5 % 2.0 == -1.5
        && a % b == -1 && a % 2 == -1 && 7 % b == 1 && -7 % 2 == -1;
}
