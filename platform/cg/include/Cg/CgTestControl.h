#pragma once

// Lets tests make Cg runtime calls fail on purpose and count what is alive.
// Not for use by the program itself.

namespace platform::cgtest {

// The next cgCreateContext returns null, once.
void failNextCreateContext();
void clearFaults();

int liveContextCount();
// cgDestroyContext calls on live contexts since the process started.
int destroyedContextCount();

} // namespace platform::cgtest
