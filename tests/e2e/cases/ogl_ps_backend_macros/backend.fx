// The OpenGL backend defines NIMBRA_OPENGL and never NIMBRA_DIRECTX.
bool runTest()
{
#if defined(NIMBRA_OPENGL) && !defined(NIMBRA_DIRECTX)
    return true;
#else
    return false;
#endif
}
