#pragma once

// What the device needs from the effect pass that is current when it draws:
// the programs in use, with their parameters and render states applied.

namespace platform::d3d9 {

class ActivePass {
public:
    // Called before each draw, with the device's context current. `fixup` maps
    // Direct3D clip space onto GL's for the current viewport (see
    // fx::Effect::setPositionFixup). False when the pass cannot draw.
    virtual bool prepareDraw(const float fixup[4]) = 0;
    // The generic attribute that feeds the programs' input of this semantic
    // ("POSITION", "TEXCOORD", ...); -1 when none does.
    virtual int attributeLocation(const char* semantic, int index) const = 0;

protected:
    ~ActivePass() = default;
};

} // namespace platform::d3d9
