#pragma once

// What a CGcontext handle points at. Effects and compiler listings belong to
// a context, and destroying the context destroys them; members added here are
// released with the context.

#include <Cg/cg.h>

#include <memory>
#include <string>
#include <vector>

struct CGcontextObject {
    bool glStatesRegistered = false;
    // The listing of the last compile in this context, for cgGetLastListing.
    std::string lastListing;
    // The live effects made in this context (complete type in CgEffect.h,
    // which every file that destroys a context includes).
    std::vector<std::unique_ptr<CGeffectObject>> effects;
};

namespace platform::cg {

// The live context behind `handle`; null for anything else, destroyed
// contexts included.
CGcontextObject* findContext(CGcontext handle);

} // namespace platform::cg
