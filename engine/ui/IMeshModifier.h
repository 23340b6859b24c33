// A component that rewrites the mesh of the graphic on its object after the graphic filled it. The
// rebuild calls every mesh modifier on the object in component order; each decides for itself
// whether it is active.
#pragma once

namespace vessa {

class VertexHelper;

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace vessa
