#pragma once

// ID3DXBuffer: bytes that D3DX hands back (messages, listings).

#include "../ComObject.h"

#include <d3dx9.h>

#include <string>
#include <vector>

namespace platform::d3d9 {

class XBuffer final : public ComObject<ID3DXBuffer> {
public:
    // Null when memory runs out.
    static XBuffer* create(size_t bytes);
    // The text and a terminating NUL, which GetBufferSize counts.
    static XBuffer* fromText(const std::string& text);

    LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD STDMETHODCALLTYPE GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    XBuffer() = default;
    const IID& interfaceId() const override { return IID_ID3DXBuffer; }

    std::vector<unsigned char> bytes_;
};

} // namespace platform::d3d9
