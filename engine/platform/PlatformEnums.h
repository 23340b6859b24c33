// Value types of the platform layer, with the engine's own numeric values (scripts and saved
// settings see the numbers): the running platform, network reachability, background-work
// priority, screen orientation and system language. Each has a name function and a parser for the
// device settings file; a name the parser does not know gives nothing.
#pragma once

#include <optional>
#include <string_view>

namespace vessa {

enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// Priority of background work (asynchronous loads, recompression).
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English = 10,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian = 20,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian = 30,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

const char* RuntimePlatformName(RuntimePlatform p);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);
bool IsEditorPlatform(RuntimePlatform p);
bool IsMobilePlatform(RuntimePlatform p);

const char* NetworkReachabilityName(NetworkReachability r);
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

const char* ScreenOrientationName(ScreenOrientation o);
std::optional<ScreenOrientation> ParseScreenOrientation(std::string_view name);

const char* SystemLanguageName(SystemLanguage l);
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

}  // namespace vessa
