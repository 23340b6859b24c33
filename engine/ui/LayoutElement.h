// Overrides the layout sizes of its object (priority 1, above texts and images), or leaves the
// object out of its parent's layout group (ignoreLayout). Sizes below zero mean "not set".
#pragma once

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    VESSA_OBJECT(LayoutElement, UIBehaviour)
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void set_ignoreLayout(bool on) { ignoreLayout_ = on; }
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return minWidth_; }
    void set_minWidth(float v) { minWidth_ = v; }
    float preferredWidth() const override { return preferredWidth_; }
    void set_preferredWidth(float v) { preferredWidth_ = v; }
    float flexibleWidth() const override { return flexibleWidth_; }
    void set_flexibleWidth(float v) { flexibleWidth_ = v; }
    float minHeight() const override { return minHeight_; }
    void set_minHeight(float v) { minHeight_ = v; }
    float preferredHeight() const override { return preferredHeight_; }
    void set_preferredHeight(float v) { preferredHeight_ = v; }
    float flexibleHeight() const override { return flexibleHeight_; }
    void set_flexibleHeight(float v) { flexibleHeight_ = v; }
    int layoutPriority() const override { return layoutPriority_; }
    void set_layoutPriority(int p) { layoutPriority_ = p; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, preferredWidth_ = -1, flexibleWidth_ = -1;
    float minHeight_ = -1, preferredHeight_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace vessa
