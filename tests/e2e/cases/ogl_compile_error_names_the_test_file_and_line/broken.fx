// The return statement lacks its semicolon; the compiler notices at the closing brace.
bool runTest()
{
    return true
}
