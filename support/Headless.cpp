// These tests must pass on machines with no display server: drop any display
// that the environment names before the first test touches EGL, so a passing
// run here proves nothing leans on X or Wayland.

#include <cstdlib>

namespace {
const bool headless = [] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return true;
}();
} // namespace
