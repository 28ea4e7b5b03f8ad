#pragma once

#include "support/InStream.h"

namespace nimbra {

struct FileInStreamState;

// A file opened for binary reading. Owned by whoever constructs it; not copyable.
class FileInStream : public InStream {
public:
    FileInStream();
    ~FileInStream() override;
    FileInStream(const FileInStream&) = delete;
    FileInStream& operator=(const FileInStream&) = delete;

    // Opens path for binary reading. False when it is missing, unreadable, not a
    // regular file, or too large for a 32-bit count; the stream then stays unopened.
    // Called at most once, before any read.
    bool open(const std::string& path);

    int bytesLeft() override;
    int read(void* buffer, int count) override;
    std::string getName() override;
    bool hasError() override;

private:
    FileInStreamState* state;
};

} // namespace nimbra
