#include "IncludeFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace platform::cg {

namespace {

bool readRegularFile(const std::string& path, std::string& contents) {
    // A FIFO or a device would block the compile or never end; a directory
    // has no text.
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return false;
    contents = bytes.str();
    return true;
}

} // namespace

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

IncludeFiles::IncludeFiles(std::string topLevelName, std::vector<std::string> directories)
    : topLevelName_(std::move(topLevelName)), directories_(std::move(directories)) {}

bool IncludeFiles::open(const std::string& name, bool system, const std::string& includerName,
                        std::string& contents, std::string& displayName) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;

    std::vector<std::string> candidates;
    if (name.front() == '/') {
        candidates.push_back(name);
    } else {
        if (!system) {
            // Every included file's display name is the path it was opened
            // by, so its directory is where that file lives.
            candidates.push_back(includerName == topLevelName_ ? name : joinPath(directoryOf(includerName), name));
        }
        for (const std::string& directory : directories_) candidates.push_back(joinPath(directory, name));
    }

    for (const std::string& path : candidates) {
        if (readRegularFile(path, contents)) {
            displayName = path;
            return true;
        }
    }
    return false;
}

} // namespace platform::cg
