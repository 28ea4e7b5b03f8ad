#include "dx9/DxIncludeCallback.h"

#include "support/FileInStream.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

namespace nimbra {

namespace {

// Room for a joined candidate name and its terminator.
const int kNameBufferSize = 512;

// The compiler takes no more included text than this in all, so a larger
// file is refused before it is read into memory.
const int kMaxIncludeBytes = 64 << 20;

} // namespace

DxIncludeCallback::DxIncludeCallback(const IncludePathSet& includePaths_) : includePaths(includePaths_) {}

HRESULT DxIncludeCallback::Open(D3DXINCLUDE_TYPE /*IncludeType*/, LPCSTR pFileName, LPCVOID /*pParentData*/,
                                LPCVOID* ppData, UINT* pBytes) {
    if (!pFileName || !ppData || !pBytes) return E_FAIL;
    for (const std::string& directory : includePaths) {
        // Joined with '/', the separator of the systems this runs on. A name
        // that would not fit the buffer is not found in this directory: it is
        // never cut short, which could open a different file. An absolute
        // name is opened as it is: under a directory it would name another
        // file.
        char candidate[kNameBufferSize];
        int length = pFileName[0] == '/'
                         ? std::snprintf(candidate, sizeof candidate, "%s", pFileName)
                         : std::snprintf(candidate, sizeof candidate, "%s/%s", directory.c_str(), pFileName);
        if (length < 0 || length >= kNameBufferSize) continue;

        // Too large to include is known before anything is read; the
        // stream itself would take a file of up to 2 GiB.
        struct stat status;
        if (stat(candidate, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > kMaxIncludeBytes)
            return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
        FileInStream stream;
        if (!stream.open(candidate)) continue;
        // Found: from here on the file is this one, or the include fails
        // with the reason. A file read short or with an error is never
        // handed over as if that were all of it.
        int size = stream.bytesLeft();
        if (size > kMaxIncludeBytes) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
        char* data = new (std::nothrow) char[static_cast<size_t>(size) + 1]();
        if (!data) return E_OUTOFMEMORY;
        // One byte more must find the end: files whose size stat does not
        // tell (/proc) or that grew meanwhile would arrive cut short.
        char beyond = 0;
        if (stream.read(data, size) != size || stream.read(&beyond, 1) != 0 || stream.hasError()) {
            delete[] data;
            return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        }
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
