// A helper that rejects the pixel outright; the return after the discard is
// never run but is what makes the function valid.
bool reject()
{
    discard;
    return false;
}

bool runTest()
{
    if (g_testVector.y > 5)
        return reject();
    return true;
}
