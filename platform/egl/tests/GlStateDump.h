#pragma once

// A broad picture of the current GL context, one line per state: every
// capability, value and binding our layers can touch, per texture unit and
// vertex attribute too, and probes that show whether any name still holds
// an object. Two contexts that give the same lines look the same to anything
// that draws with them. The names GL hands out next are not compared: Mesa
// gives names above the highest it ever gave, so a context that has been
// used gives higher names than a new one, and no layer gives a name's value
// any meaning.

#include <string>
#include <vector>

namespace platform::egl::test {

std::vector<std::string> dumpGlState();

} // namespace platform::egl::test
