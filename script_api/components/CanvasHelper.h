// CanvasHelper: keeps a nested canvas's sorting (override flag, sorting layer, order) as set with
// the component or by the scripts. A change, enabling the component and a new parent apply the
// sorting at once while the object is active, and once more after the frame's updates (a canvas
// moved under a new parent takes its place only then). The canvas and its raycaster are added when
// missing. On an inactive object a change is only stored until the object is enabled. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

class CanvasHelper : public vessa::Behaviour {
    VESSA_OBJECT(CanvasHelper, vessa::Behaviour)
public:
    CanvasHelper() = default;
    CanvasHelper(const CanvasHelper& o)
        : Behaviour(o),
          m_sortingLayerID(o.m_sortingLayerID),
          m_overrideSorting(o.m_overrideSorting),
          m_sortingOrder(o.m_sortingOrder) {}

    int m_sortingLayerID = 0;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    vessa::Ref<vessa::Canvas> canvas;
    vessa::Ref<vessa::GraphicRaycaster> raycaster;
    bool bLaterUpdateHandle = false;

    bool overrideSorting() const { return m_overrideSorting; }
    void set_overrideSorting(bool on);
    int sortingOrder() const { return m_sortingOrder; }
    void set_sortingOrder(int order);
    int sortingLayerID() const { return m_sortingLayerID; }
    void set_sortingLayerID(int id);

    void TriggerSortingOrder();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnTransformParentChanged() override;

private:
    void ApplySorting();
};
