// Written for the Direct3D backend only.
#ifndef NIMBRA_DIRECTX
#error this test needs the Direct3D backend
#endif

bool runTest()
{
    return true;
}
