#pragma once

// A broad picture of the current GL context, one line per state: every
// capability, value and binding our layers can touch, per texture unit and
// vertex attribute too, and probes that show whether any object name is
// still taken. Two contexts that give the same lines look the same to
// anything that draws with them.

#include <string>
#include <vector>

namespace platform::egl::test {

std::vector<std::string> dumpGlState();

} // namespace platform::egl::test
