#pragma once

#include "render/Mesh.h"
#include "render/Shader.h"

namespace nimbra {

// Draws mesh once for every pass of shader's technique. Both must be valid; the
// caller brackets this with the device's beginFrame and endFrame.
void renderMesh(Mesh* mesh, Shader* shader);

} // namespace nimbra
