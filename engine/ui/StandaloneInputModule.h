// The input module for touch screens and mice: each frame it sends the touches (when there are any;
// otherwise the mouse) through the pointer rules of PointerInputModule, sends scroll to the nearest
// scroll handler under the mouse, an update event to the selected object, and, with navigation on,
// move events from the "Horizontal" / "Vertical" axes (repeating after repeatDelay at
// inputActionsPerSecond) and submit / cancel from their buttons.
#pragma once

#include <string>

#include "engine/ui/PointerInputModule.h"

namespace vessa {

class StandaloneInputModule : public PointerInputModule {
    VESSA_OBJECT(StandaloneInputModule, PointerInputModule)
public:
    StandaloneInputModule() = default;
    StandaloneInputModule(const StandaloneInputModule& o);

    const std::string& horizontalAxis() const { return horizontalAxis_; }
    void set_horizontalAxis(std::string a) { horizontalAxis_ = std::move(a); }
    const std::string& verticalAxis() const { return verticalAxis_; }
    void set_verticalAxis(std::string a) { verticalAxis_ = std::move(a); }
    const std::string& submitButton() const { return submitButton_; }
    void set_submitButton(std::string b) { submitButton_ = std::move(b); }
    const std::string& cancelButton() const { return cancelButton_; }
    void set_cancelButton(std::string b) { cancelButton_ = std::move(b); }
    float inputActionsPerSecond() const { return actionsPerSecond_; }
    void set_inputActionsPerSecond(float v) { actionsPerSecond_ = v; }
    float repeatDelay() const { return repeatDelay_; }
    void set_repeatDelay(float v) { repeatDelay_ = v; }
    bool forceModuleActive() const { return forceActive_; }
    void set_forceModuleActive(bool on) { forceActive_ = on; }

    void Process() override;
    void ActivateModule() override;

protected:
    bool ProcessTouchEvents();
    void ProcessMouseEvent();
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

private:
    std::string horizontalAxis_ = "Horizontal", verticalAxis_ = "Vertical";
    std::string submitButton_ = "Submit", cancelButton_ = "Cancel";
    float actionsPerSecond_ = 10, repeatDelay_ = 0.5f;
    bool forceActive_ = false;
    float prevActionTime_ = 0;
    Vector2 lastMoveVector_;
    int consecutiveMoveCount_ = 0;
};

}  // namespace vessa
