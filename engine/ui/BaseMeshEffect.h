// Base of the mesh effects: a component beside a graphic that rewrites the graphic's mesh after it
// was built (IMeshModifier). Enabling, disabling, destroying or changing an effect marks the
// graphic's vertices dirty, so the mesh is rebuilt with or without it.
#pragma once

#include "engine/ui/IMeshModifier.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class Graphic;

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
    VESSA_OBJECT(BaseMeshEffect, UIBehaviour)
public:
    // The graphic on the same object, or none.
    Graphic* graphic() const;

protected:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect&) = default;
    void OnEnable() override;
    void OnDisable() override;
    // A destroyed effect must leave the mesh too, even when it was disabled.
    void OnDestroy() override;
    // Marks the graphic's vertices dirty.
    void Refresh() const;
};

}  // namespace vessa
