#include "DeviceChild.h"

#include "Device9.h"

namespace platform::d3d9 {

DeviceChild::DeviceChild(Device9* device) : device_(device) { device_->addChild(this); }

DeviceChild::~DeviceChild() {
    if (device_) device_->removeChild(this);
}

void DeviceChild::releaseGlWhileAlive() {
    if (device_ && device_->makeCurrent()) releaseGl();
}

HRESULT DeviceChild::getDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_;
    if (!device_) return D3DERR_INVALIDCALL;
    device_->AddRef();
    return D3D_OK;
}

} // namespace platform::d3d9
