#pragma once

namespace platform::egl {

// Puts the current context back to the state of a context just created:
// every object of every kind is deleted and every state our layers can set
// is at GL's default. Viewport and scissor box go back to their unbound
// zeros; a new drawable sets them on the next binding. Returns false when GL
// rejected part of the reset, so the context cannot be trusted to be clean.
bool resetCurrentContext();

} // namespace platform::egl
