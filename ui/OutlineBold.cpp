#include "ui/OutlineBold.h"

#include "engine/ui/VertexHelper.h"
#include "ui/Pool.h"

using namespace vessa;

void OutlineBold::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex>* list = ListPool<UIVertex>::Get();
    vh.GetUIVertexStream(*list);
    const int n = static_cast<int>(list->size());
    if (list->capacity() < static_cast<size_t>(n) * 3) list->reserve(static_cast<size_t>(n) * 3);
    const float d = effectDistance().y;
    const Color32 color(effectColor());
    ApplyShadow(*list, color, 0, n, 0, -d);
    ApplyShadow(*list, color, n, 2 * n, 0, d);
    vh.Clear();
    vh.AddUIVertexTriangleStream(*list);
    ListPool<UIVertex>::Recycle(list);
}
