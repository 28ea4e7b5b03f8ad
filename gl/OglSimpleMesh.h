#pragma once

#include "render/Mesh.h"

namespace nimbra {

// One triangle in immediate mode, large enough to cover the whole viewport:
// corners (-1, -1), (-1, 3) and (3, -1), whose long edge touches (1, 1).
// It owns nothing; drawing needs the device's context to be current.
class OglSimpleMesh : public Mesh {
public:
    // Immediate mode needs no vertex layout; always true.
    bool bind() override;
    void draw() override;
};

} // namespace nimbra
