#pragma once

// The readable listing of a compiled effect that D3DXDisassembleEffect gives.

#include "fx/Effect.h"

#include <string>

namespace platform::d3d9 {

// Parameters, then each technique with its passes and their states, then
// each program once: its stage, profile and entry point and the GLSL that runs.
std::string listEffect(const fx::Effect& effect);

// The listing as a small HTML page, for the colour-coded form.
std::string listEffectAsHtml(const fx::Effect& effect);

} // namespace platform::d3d9
