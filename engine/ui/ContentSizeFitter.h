// Sizes its own rectangle to the layout size of its content (the layout elements on its object,
// such as a text or a layout group), per axis: unconstrained, minimum or preferred size.
#pragma once

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
    VESSA_OBJECT(ContentSizeFitter, UIBehaviour)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit() const { return horizontal_; }
    void set_horizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void set_verticalFit(FitMode m) { vertical_ = m; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace vessa
