#pragma once

#include "render/TestFilePlaceholder.h"

namespace nimbra {

// Effect texts that wrap a test file's runTest(). In the vertex harness every
// vertex calls it (false collapses the triangle, leaving the clear colour); in
// the pixel harness every covered pixel does (green on true, red on false).
// Each includes the test file under kTestFilePlaceholder.
extern const char vertexHarness[];
extern const char pixelHarness[];

} // namespace nimbra
