#include "launcher/update_ui/UpdateBaseLanguage.h"

namespace Resource {

std::map<std::string, std::string, std::less<>>& UpdateBaseLanguage::languageDic() {
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

void UpdateBaseLanguage::SetLanguageString(const std::optional<std::string>& key,
                                           const std::optional<std::string>& value) {
    if (!key) return;
    languageDic()[*key] = value.value_or("");
}

std::string UpdateBaseLanguage::GetLanuageString(const std::optional<std::string>& key) {
    if (!key) return {};
    auto it = languageDic().find(*key);
    return it == languageDic().end() ? std::string() : it->second;
}

void UpdateBaseLanguage::RemoveLanguageString(const std::optional<std::string>& key) {
    if (key) languageDic().erase(*key);
}

void UpdateBaseLanguage::ClearLanuageString() {
    languageDic().clear();
}

}  // namespace Resource
