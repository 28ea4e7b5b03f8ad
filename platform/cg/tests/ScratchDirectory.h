#pragma once

// A fresh directory tree under /tmp that is the working directory while the
// object lives, for tests of how include names resolve.

#include <string>

namespace platform::cg::test {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return root_; }
    // Writes `text` to `relativePath`, creating the directories on the way.
    void write(const std::string& relativePath, const std::string& text);
    void makeDirectory(const std::string& relativePath);
    void makeFifo(const std::string& relativePath);

private:
    std::string root_;
    std::string previous_;
};

} // namespace platform::cg::test
