bool runTest()
{
#if defined(NIMBRA_DIRECTX) && !defined(NIMBRA_OPENGL)
    return true;
#else
    return false;
#endif
}
