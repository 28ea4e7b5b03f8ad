bool runTest()
{
    return notDeclaredAnywhere > 0;
}
