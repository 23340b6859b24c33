#include "bridges/WindowsTools.h"

#include "bridges/TextClipboard.h"
#include "engine/platform/SystemInfo.h"

namespace Game::Vek {

bool WindowsTools::CropImage(const std::string&, const std::string&, std::int32_t, std::int32_t) {
    return false;
}

std::string WindowsTools::TryGetJson(const nlohmann::json& jData, const std::string& key,
                                     const std::string& def) {
    if (!jData.is_object()) return def;
    auto it = jData.find(key);
    if (it == jData.end()) return def;
    return it->is_string() ? it->get<std::string>() : it->dump();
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
