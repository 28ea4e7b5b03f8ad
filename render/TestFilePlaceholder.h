#pragma once

namespace nimbra {

// The file name in the harness effects' include directive. The test case puts
// the test file's path in its place before it hands the effect to a device;
// a device whose compiler names the directive's own text in its messages
// puts the test file's name there too, so no message shows the placeholder.
constexpr const char* kTestFilePlaceholder = "__thetest.fx";

} // namespace nimbra
