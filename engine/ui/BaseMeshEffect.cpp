#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace vessa {

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::Refresh() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() { Refresh(); }
void BaseMeshEffect::OnDisable() { Refresh(); }
void BaseMeshEffect::OnDestroy() { Refresh(); }

}  // namespace vessa
