#include "ScratchDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace platform::cg::test {

ScratchDirectory::ScratchDirectory() {
    char pattern[] = "/tmp/cg-includes.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(root_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void ScratchDirectory::write(const std::string& relativePath, const std::string& text) {
    std::filesystem::path path = std::filesystem::path(root_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void ScratchDirectory::makeDirectory(const std::string& relativePath) {
    std::filesystem::create_directories(std::filesystem::path(root_) / relativePath);
}

void ScratchDirectory::makeFifo(const std::string& relativePath) {
    std::filesystem::path path = std::filesystem::path(root_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

} // namespace platform::cg::test
