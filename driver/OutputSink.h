#pragma once

#include <string>

namespace nimbra {

// Writes replayed output to the real standard streams and notices when a
// write fails (a closed stream, a full disk, a reader that has gone). After the
// first failure on a stream nothing more is written to it, and one line saying
// so goes to the other stream where that still works.
class OutputSink {
public:
    OutputSink(int outFd, int errFd);

    // stream: 1 standard output, 2 error stream.
    void write(int stream, const std::string& bytes);
    bool failed() const { return outFailed || errFailed; }

private:
    bool writeAll(int fd, const std::string& bytes);
    void reportFailure(int stream, int error);

    int outFd;
    int errFd;
    bool outFailed = false;
    bool errFailed = false;
};

} // namespace nimbra
