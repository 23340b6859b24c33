#include "engine/render/SortingGroup.h"

#include "engine/render/SortingLayer.h"

namespace vessa {

std::string SortingGroup::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID_);
}

void SortingGroup::set_sortingLayerName(const std::string& name) {
    sortingLayerID_ = SortingLayer::NameToID(name);
}

}  // namespace vessa
