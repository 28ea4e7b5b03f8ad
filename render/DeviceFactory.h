#pragma once

#include "render/Device.h"
#include "render/RenderTypes.h"

#include <functional>

namespace nimbra {

// The size of the render target of every device the factory hands out.
constexpr int kTargetWidth = 200;
constexpr int kTargetHeight = 200;

// A new device of the named backend, initialised at 200 x 200, owned by the
// caller; null for an unknown backend code (without a word) or when the device
// could not be initialised (after the device's own message).
Device* createDevice(BackendType type);

// Constructs one backend's device, uninitialised.
using DeviceMaker = std::function<Device*()>;

// Replaces the maker that createDevice uses for BACKEND_OPENGL or BACKEND_DIRECTX
// and returns the one it replaced, so a caller (a test with a recording backend)
// can put it back. Other codes have no maker: nothing changes and an empty maker
// is returned.
DeviceMaker replaceDeviceMaker(BackendType type, DeviceMaker maker);

} // namespace nimbra
