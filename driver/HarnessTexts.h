#pragma once

namespace nimbra {

// The name in each harness's include directive that the test file's path replaces.
constexpr const char* kTestFilePlaceholder = "__thetest.fx";

// Effect texts that wrap a test file's runTest(). In the vertex harness every
// vertex calls it (false collapses the triangle, leaving the clear colour); in
// the pixel harness every covered pixel does (green on true, red on false).
extern const char vertexHarness[];
extern const char pixelHarness[];

} // namespace nimbra
