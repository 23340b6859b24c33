// Game.Vek.WindowsTools: the facade variant of desktop players and editors. The photo operations do
// nothing (so the crop and cut sizes below are never read), the clipboard copy goes to the system
// copy buffer, the device model is the engine's; every other operation keeps the facade's default,
// the packaged-file reads plain file reads. Main thread only.
#pragma once

#include <string>

#include "bridges/PhoneTools.h"

namespace Game::Vek {

class WindowsTools : public PhoneTools {
    VESSA_OBJECT(WindowsTools, PhoneTools)
public:
    WindowsTools() = default;
    WindowsTools(const WindowsTools&) = default;

    std::int32_t cropX = 256;
    std::int32_t cropY = 256;
    std::int32_t cutSmallX = 64;
    std::int32_t cutSmallY = 64;

    // Desktop cropping is not offered: false, nothing written.
    bool CropImage(const std::string& srcPath, const std::string& desPath, std::int32_t cropWidth,
                   std::int32_t cropHeight);

    void Init() override;
    void SetPhotoParams(const Text& jsonParams) override;
    void SelectHeadPhoto() override;
    void CutSmallCustomImage(const Text& jsonData) override;
    void SelectCustomPhoto(const Text& jsonParams) override;
    void CopyTextToClipboard(const Text& input) override;
    Text GetDeviceModel() override;
};

}  // namespace Game::Vek
