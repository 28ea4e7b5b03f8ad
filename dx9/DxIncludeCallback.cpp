#include "dx9/DxIncludeCallback.h"

#include "support/FileInStream.h"

#include <cstdio>

namespace nimbra {

namespace {

// Room for a joined candidate name and its terminator.
const int kNameBufferSize = 512;

} // namespace

DxIncludeCallback::DxIncludeCallback(const IncludePathSet& includePaths_) : includePaths(includePaths_) {}

HRESULT DxIncludeCallback::Open(D3DXINCLUDE_TYPE /*IncludeType*/, LPCSTR pFileName, LPCVOID /*pParentData*/,
                                LPCVOID* ppData, UINT* pBytes) {
    if (!pFileName || !ppData || !pBytes) return E_FAIL;
    for (const std::string& directory : includePaths) {
        // Joined with '/', the separator of the systems this runs on. A name
        // that would not fit the buffer is not found in this directory: it is
        // never cut short, which could open a different file.
        char candidate[kNameBufferSize];
        int length = std::snprintf(candidate, sizeof candidate, "%s/%s", directory.c_str(), pFileName);
        if (length < 0 || length >= kNameBufferSize) continue;

        FileInStream stream;
        if (!stream.open(candidate)) continue;
        int size = stream.bytesLeft();
        // Zero-filled, so bytes that a short read leaves out read as 0 too.
        char* data = new char[static_cast<size_t>(size) + 1]();
        stream.read(data, size);
        *ppData = data;
        *pBytes = static_cast<UINT>(size);
        return S_OK;
    }
    return E_FAIL;
}

HRESULT DxIncludeCallback::Close(LPCVOID pData) {
    delete[] static_cast<const char*>(pData);
    return S_OK;
}

} // namespace nimbra
