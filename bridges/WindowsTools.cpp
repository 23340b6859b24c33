#include "bridges/WindowsTools.h"

#include "bridges/TextClipboard.h"
#include "engine/platform/SystemInfo.h"

namespace Game::Vek {

bool WindowsTools::CropImage(const std::string&, const std::string&, std::int32_t, std::int32_t) {
    return false;
}

void WindowsTools::Init() {}
void WindowsTools::SetPhotoParams(const Text&) {}
void WindowsTools::SelectHeadPhoto() {}
void WindowsTools::CutSmallCustomImage(const Text&) {}
void WindowsTools::SelectCustomPhoto(const Text&) {}

void WindowsTools::CopyTextToClipboard(const Text& input) {
    TextClipboard::set_systemCopyBuffer(input.value_or(std::string()));
}

PhoneTools::Text WindowsTools::GetDeviceModel() {
    return vessa::SystemInfo::deviceModel();
}

}  // namespace Game::Vek
