// ICameraUpdateCallBack: a camera hook, run by the main CameraUpdateComponent right after it has
// posed the camera each frame. IsValidUpdate() false takes the hook off the list at its next walk.
#pragma once

namespace Game::Vek {

class ICameraUpdateCallBack {
public:
    virtual ~ICameraUpdateCallBack() = default;
    virtual void OnMainCameraLateUpdate() = 0;
    virtual bool IsValidUpdate() = 0;
};

}  // namespace Game::Vek
