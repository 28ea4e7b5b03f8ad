#include "gl/OglSimpleMesh.h"

#include <GL/gl.h>

namespace nimbra {

bool OglSimpleMesh::bind() { return true; }

void OglSimpleMesh::draw() {
    glBegin(GL_TRIANGLES);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(-1.0f, 3.0f, 0.0f);
    glVertex3f(3.0f, -1.0f, 0.0f);
    glEnd();
}

} // namespace nimbra
