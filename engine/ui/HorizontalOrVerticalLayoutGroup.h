// A layout group that places its children in one row (horizontal) or one column (vertical), with
// spacing, optionally controlling the children's sizes (from their layout sizes) and expanding
// them into the free space by their flexible sizes.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace vessa {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    VESSA_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing() const { return spacing_; }
    void set_spacing(float s) { spacing_ = s; }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void set_childForceExpandWidth(bool on) { forceExpand_[0] = on; }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void set_childForceExpandHeight(bool on) { forceExpand_[1] = on; }
    bool childControlWidth() const { return control_[0]; }
    void set_childControlWidth(bool on) { control_[0] = on; }
    bool childControlHeight() const { return control_[1]; }
    void set_childControlHeight(bool on) { control_[1] = on; }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
};

}  // namespace vessa
