#pragma once

#include <string>

namespace nimbra {

// A named, sized source of bytes.
class InStream {
public:
    virtual ~InStream() {}
    // Bytes not yet read.
    virtual int bytesLeft() = 0;
    // Reads up to count bytes into buffer; returns how many arrived.
    virtual int read(void* buffer, int count) = 0;
    // The stream's name: for a file, the path it was opened with.
    virtual std::string getName() = 0;
    // True when the underlying source reports an error.
    virtual bool hasError() = 0;
};

} // namespace nimbra
