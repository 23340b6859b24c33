#include "script_runtime/AppConst.h"

#include "engine/platform/Application.h"

namespace Game::Vek {

std::string AppConst::LuaScriptRoot() {
    return vessa::Application::dataPath() + "/LuaFramework";
}

std::string AppConst::projectRootPath() {
    std::string path = vessa::Application::dataPath();
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at; (at = path.find("/Assets")) != std::string::npos;) path.erase(at, 7);
    return path + "/";
}

}  // namespace Game::Vek
