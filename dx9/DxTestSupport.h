#pragma once

// Pieces shared by the backend's tests: capturing the error stream, scratch
// directories, and the count of Direct3D objects still alive.

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace nimbra::dxtest {

// Collects what is written to std::cerr while it lives.
class ErrorCapture {
public:
    ErrorCapture() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf(previous_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `relative` (directories made as needed); returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// A pixel-harness-like effect: `runTest()` from the included test file
// decides between green and red.
std::string pixelEffect(const std::string& testFileName);

} // namespace nimbra::dxtest
