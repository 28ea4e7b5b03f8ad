#pragma once

namespace nimbra {

// Geometry that can be bound and drawn under whatever pass is current.
class Mesh {
public:
    virtual ~Mesh() {}
    // Makes the vertex layout current; false means the mesh cannot be drawn now.
    virtual bool bind() = 0;
    // Submits the geometry once.
    virtual void draw() = 0;
};

} // namespace nimbra
