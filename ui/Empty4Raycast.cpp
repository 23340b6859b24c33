#include "ui/Empty4Raycast.h"

#include "engine/ui/VertexHelper.h"

namespace vessa::UI {

void Empty4Raycast::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
}

}  // namespace vessa::UI
