#pragma once

#include <csignal>

#include <sys/types.h>

namespace nimbra {

// The test processes alive at any moment, so that an interrupted or terminated
// run takes them down with it: on SIGINT, SIGTERM, SIGHUP or SIGQUIT every
// registered process group is killed, then the run ends by the same signal as
// it would have without the handler.
constexpr int maxWorkers = 1024;

void installInterruptCleanup();

// False when all places are taken.
bool registerWorker(pid_t pid);
void unregisterWorker(pid_t pid);

// Blocks the interrupting signals for one scope, so a process can be forked
// and registered without a signal slipping in between.
class InterruptBlock {
public:
    InterruptBlock();
    ~InterruptBlock();
    InterruptBlock(const InterruptBlock&) = delete;
    InterruptBlock& operator=(const InterruptBlock&) = delete;

    // In a freshly forked child: default dispositions, nothing blocked.
    static void resetInChild();

private:
    sigset_t saved;
};

} // namespace nimbra
