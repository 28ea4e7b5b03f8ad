#pragma once

#include "FloorDisplay.h"

#include <string>

namespace nimbra::bench {

// What one floor test came to.
struct FloorResult {
    enum class Outcome { Passed, Failed, NoContext, NotBuilt };
    Outcome outcome = Outcome::NoContext;
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string log; // compiler or linker messages when NotBuilt
};

// One test done directly in GL: a fresh context on a 200 x 200 pbuffer, the
// test's fragment shader compiled and linked with a pass-through vertex
// shader, the three test parameters set, one frame with the covering
// triangle, the pixel at (0, 0) read back and judged opaque green.
FloorResult runFloorTest(const FloorDisplay& display, const std::string& fragmentSource);

// The same test in the context that is current, which the caller made with
// FloorContext; for measuring what the fresh context per test costs.
FloorResult runFloorTestInCurrentContext(const std::string& fragmentSource);

} // namespace nimbra::bench
