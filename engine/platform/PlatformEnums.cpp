#include "engine/platform/PlatformEnums.h"

#include <utility>

namespace vessa {

namespace {

template <class E, size_t N>
const char* NameOf(const std::pair<E, const char*> (&table)[N], E value, const char* fallback) {
    for (auto& [v, name] : table)
        if (v == value) return name;
    return fallback;
}

template <class E, size_t N>
std::optional<E> Parse(const std::pair<E, const char*> (&table)[N], std::string_view name) {
    for (auto& [v, n] : table)
        if (name == n) return v;
    return std::nullopt;
}

constexpr std::pair<RuntimePlatform, const char*> kPlatforms[] = {
    {RuntimePlatform::OSXEditor, "OSXEditor"},         {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"}, {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},   {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},     {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
};

constexpr std::pair<NetworkReachability, const char*> kReachability[] = {
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
};

constexpr std::pair<ScreenOrientation, const char*> kOrientations[] = {
    {ScreenOrientation::Unknown, "Unknown"},
    {ScreenOrientation::Portrait, "Portrait"},
    {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
    {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
    {ScreenOrientation::LandscapeRight, "LandscapeRight"},
    {ScreenOrientation::AutoRotation, "AutoRotation"},
};

using L = SystemLanguage;
constexpr std::pair<SystemLanguage, const char*> kLanguages[] = {
    {L::Afrikaans, "Afrikaans"},
    {L::Arabic, "Arabic"},
    {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"},
    {L::Bulgarian, "Bulgarian"},
    {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},
    {L::Czech, "Czech"},
    {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},
    {L::English, "English"},
    {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"},
    {L::French, "French"},
    {L::German, "German"},
    {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"},
    {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"},
    {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"},
    {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"},
    {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::Unknown, "Unknown"},
};

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
    return NameOf(kPlatforms, p, "Unknown");
}
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    return Parse(kPlatforms, name);
}

bool IsEditorPlatform(RuntimePlatform p) {
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor ||
           p == RuntimePlatform::LinuxEditor;
}

bool IsMobilePlatform(RuntimePlatform p) {
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

const char* NetworkReachabilityName(NetworkReachability r) {
    return NameOf(kReachability, r, "NotReachable");
}
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
    return Parse(kReachability, name);
}

const char* ScreenOrientationName(ScreenOrientation o) {
    return NameOf(kOrientations, o, "Unknown");
}
std::optional<ScreenOrientation> ParseScreenOrientation(std::string_view name) {
    return Parse(kOrientations, name);
}

const char* SystemLanguageName(SystemLanguage l) {
    return NameOf(kLanguages, l, "Unknown");
}
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    return Parse(kLanguages, name);
}

}  // namespace vessa
