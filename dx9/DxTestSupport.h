#pragma once

// Pieces shared by the backend's tests beyond the common test support
// (support/testing).

#include <string>

namespace nimbra::dxtest {

// A pixel-harness-like effect: `runTest()` from the included test file
// decides between green and red.
std::string pixelEffect(const std::string& testFileName);

} // namespace nimbra::dxtest
