#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace nimbra {

// For tests: swaps a standard stream's buffer for a string buffer for one scope.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream) : target(stream), saved(stream.rdbuf(buffer.rdbuf())) {}
    ~StreamCapture() { target.rdbuf(saved); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;
    std::string text() const { return buffer.str(); }

private:
    std::ostream& target;
    std::ostringstream buffer;
    std::streambuf* saved;
};

} // namespace nimbra
