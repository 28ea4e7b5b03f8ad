#include <d3dx9.h>

HRESULT WINAPI D3DXCreateTexture(LPDIRECT3DDEVICE9 device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE9* texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    // The device's CreateTexture checks and counts the call (and takes an
    // armed CreateTexture fault).
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture, nullptr);
}
