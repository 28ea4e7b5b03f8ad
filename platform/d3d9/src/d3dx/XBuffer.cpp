#include "XBuffer.h"

#include <cstring>
#include <new>

namespace platform::d3d9 {

XBuffer* XBuffer::create(size_t bytes) {
    XBuffer* buffer = new (std::nothrow) XBuffer();
    if (!buffer) return nullptr;
    try {
        buffer->bytes_.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

XBuffer* XBuffer::fromText(const std::string& text) {
    XBuffer* buffer = create(text.size() + 1);
    if (buffer && !text.empty()) std::memcpy(buffer->bytes_.data(), text.data(), text.size());
    return buffer;
}

} // namespace platform::d3d9

HRESULT WINAPI D3DXCreateBuffer(DWORD bytes, LPD3DXBUFFER* buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = platform::d3d9::XBuffer::create(bytes);
    return *buffer ? D3D_OK : E_OUTOFMEMORY;
}
