// SortingOrder: hierarchical draw order for nested canvases and sorting groups. The order applied is
// the sum of the own orders of every SortingOrder from this object up to the root, stopping after
// one marked isBlockParent (or this object's own order alone with bUseDirectOrder). In canvas mode
// (m_isUI) it goes to a canvas on the object (added, with its UI raycaster, when missing) with
// override sorting; in sorting-group mode to a sorting group (added when missing). The order is
// applied on enable, on a parent change, on every write that applies, and in canvas mode written to
// the canvas once more after the frame's updates (LateUpdate). Nothing happens while the object is
// inactive in the hierarchy. bCheckComponent makes a mode switch destroy the other mode's
// components: the sorting group, or the raycaster and then the canvas (the raycaster needs the
// canvas). Script-visible. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

class SortingOrder : public vessa::Behaviour {
    VESSA_OBJECT(SortingOrder, vessa::Behaviour)
public:
    SortingOrder() = default;
    SortingOrder(const SortingOrder&) = default;

    bool isBlockParent = false;
    bool bUseDirectOrder = false;
    bool bCanvasOverride = true;
    bool bCheckComponent = false;
    vessa::Ref<vessa::Canvas> canvas;
    vessa::Ref<vessa::GraphicRaycaster> raycaster;
    vessa::Ref<vessa::SortingGroup> sortingGroup;
    bool bLaterUpdateHandle = false;

    void SetOrderInLayer(int order);
    int GetOrderInLayer() const { return m_orderInLayer; }
    int realOrderInLayer() const { return m_realOrderInLayer; }
    void SetIsUI(bool isUI);
    bool GetIsUI() const { return m_isUI; }
    int soringLayerId() const { return m_soringLayerId; }
    void set_soringLayerId(int id);

    void TriggerSortingOrder();
    void TriggerCheckComponent();
    // TriggerSortingOrder on every SortingOrder here and below, inactive ones included (they do
    // nothing), depth first, this object first.
    void NotifyChildrens();
    void RemoveSortingOrder(bool bAutoDestroy);

    // The order this component would apply now.
    int calcSortingOrder() const;

    // Its template fields (the own order, mode and layer are stored as given, applied on enable).
    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnTransformParentChanged() override;

private:
    void WriteCanvas();

    int m_orderInLayer = 0;
    bool m_isUI = true;
    int m_realOrderInLayer = 0;
    int m_soringLayerId = 0;
};
