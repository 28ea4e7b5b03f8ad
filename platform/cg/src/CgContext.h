#pragma once

// What a CGcontext handle points at. Effects and compiler listings belong to
// a context, and destroying the context destroys them; members added here are
// released with the context.

#include <Cg/cg.h>

#include <string>

struct CGcontextObject {
    bool glStatesRegistered = false;
    // The listing of the last compile in this context, for cgGetLastListing.
    std::string lastListing;
};

namespace platform::cg {

// The live context behind `handle`; null for anything else, destroyed
// contexts included.
CGcontextObject* findContext(CGcontext handle);

} // namespace platform::cg
