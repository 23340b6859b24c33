#include "script_runtime/Util.h"

#include <cctype>

#include "engine/platform/Application.h"
#include "script_runtime/AppConst.h"

namespace Game::Vek {

std::string Util::DataPath() {
    using vessa::Application;
    using vessa::RuntimePlatform;
    std::string name = AppConst::AppName;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (Application::isMobilePlatform()) return Application::persistentDataPath() + "/" + name + "/";
    switch (Application::platform()) {
        case RuntimePlatform::WindowsPlayer:
            return Application::streamingAssetsPath() + "/";
        case RuntimePlatform::OSXEditor: {
            std::string data = Application::dataPath();
            size_t slash = data.rfind('/');
            return (slash == std::string::npos ? std::string() : data.substr(0, slash + 1)) + name + "/";
        }
        default:
            return "c:/" + name + "/";
    }
}

}  // namespace Game::Vek
