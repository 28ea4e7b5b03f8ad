#pragma once

#include <array>

namespace platform::egl {

// For each kind of object, the lowest name the context may have handed out
// since its last reset. Mesa gives out names above the highest it ever gave
// (freed names are not given again), so after a reset every name below the
// next one it would give is free for good, and the next reset need only look
// from there; that keeps a reset's cost flat however many tests ran before.
struct NameFloors {
    std::array<unsigned, 9> lowest{1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Puts the current context back to the state of a context just created:
// every object of every kind is deleted and every state our layers can set
// is at GL's default. Viewport and scissor box go back to their unbound
// zeros; a new drawable sets them on the next binding. Returns false when GL
// rejected part of the reset, so the context cannot be trusted to be clean.
bool resetCurrentContext(NameFloors& floors);

} // namespace platform::egl
