// SortingGroup: a draw-order band for the renderers of its object and below: they sort as one item
// at the group's sorting layer and order among the other renderers. Headless it is a data holder
// (layer id, order, the layer's name): nothing re-sorts draw items by it; the framework's sorting
// components write it and tests read it back.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace vessa {

class SortingGroup : public Behaviour {
    VESSA_OBJECT(SortingGroup, Behaviour)
public:
    SortingGroup() = default;
    SortingGroup(const SortingGroup&) = default;

    int sortingLayerID() const { return sortingLayerID_; }
    void set_sortingLayerID(int id) { sortingLayerID_ = id; }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    // The layer's name ("" for an unknown id); setting an unknown name selects "Default" (id 0).
    std::string sortingLayerName() const;
    void set_sortingLayerName(const std::string& name);

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace vessa
