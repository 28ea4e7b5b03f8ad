#pragma once

// The window-system side of the test controls (see win/TestControl.h).

#include "win/TestControl.h"

namespace platform::win {

// True when a failure of `fault` was armed; disarms it.
bool takeFault(wintest::Fault fault);

void recordCall(const char* call);
void recordSend(UINT message);

} // namespace platform::win
