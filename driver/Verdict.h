#pragma once

namespace nimbra {

// True when rgba (red, green, blue, alpha) is opaque green: each colour channel
// within 0.0001 of its target, strictly compared in single precision, and alpha
// exactly 1. A NaN colour channel slips through the tolerance; a NaN alpha fails.
bool isPassingColour(const float* rgba);

} // namespace nimbra
