#pragma once

// Resources (textures, vertex declarations) point at the device that made
// them without holding a reference: the device holds references to what is
// bound to it, and a reference the other way round would make a cycle that is
// never freed. Instead the device keeps a list of its live resources and
// orphans them when it goes: their GL objects are deleted while the device's
// context still exists, and their calls fail from then on.

#include <d3d9.h>

namespace platform::d3d9 {

class Device9;

class DeviceChild {
public:
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // Null once the device is gone.
    Device9* device() const { return device_; }
    // Called by the device as it goes, with its context current.
    void orphan() {
        releaseGl();
        device_ = nullptr;
    }

protected:
    explicit DeviceChild(Device9* device);
    // Unregisters from the device; derived classes release their GL objects
    // first (with releaseGlWhileAlive).
    virtual ~DeviceChild();
    // Deletes the GL objects; the device's context is current.
    virtual void releaseGl() {}
    // For destructors: makes the context current and calls releaseGl, if the
    // device still exists.
    void releaseGlWhileAlive();
    HRESULT getDevice(IDirect3DDevice9** device);

private:
    Device9* device_;
};

} // namespace platform::d3d9
