#pragma once

namespace nimbra {

// In a test process: sends everything written to the standard output and error
// streams, through C's stdio and C++'s standard streams alike, to the
// supervisor as output messages tagged with their stream. Buffering stays what
// it would be on the real streams (the error stream unbuffered, the output
// stream flushed where the program flushes it), so the supervisor can replay
// the bytes in exactly the order a single process would have written them.
// Lasts for the rest of the process.
bool routeStandardStreamsTo(int socket);

// Flushes both streams into the channel; done at the end of every test.
void flushStandardStreams();

} // namespace nimbra
