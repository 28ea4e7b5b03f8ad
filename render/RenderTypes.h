#pragma once

#include <map>
#include <set>
#include <string>

namespace nimbra {

// Which graphics backend a test runs on. Plain integer codes; the command line's
// "ogl" and "dx" become BACKEND_OPENGL and BACKEND_DIRECTX.
enum BackendType : int {
    BACKEND_NONE = 0,
    BACKEND_OPENGL = 1,
    BACKEND_DIRECTX = 2,
};

// Definition name to value text; an empty value defines the name without a value.
// std::map keeps the names unique and in ascending byte-wise order.
using DefineMap = std::map<std::string, std::string>;

// Include directories, unique and walked in ascending byte-wise order, stored as typed.
using IncludePathSet = std::set<std::string>;

} // namespace nimbra
