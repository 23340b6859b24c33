// The application constants of the script runtime. Only AppName is used in this build (by
// Util::DataPath); the folders of the local-file route are kept for the settings that name them.
#pragma once

#include <string>

namespace Game::Vek {

class AppConst {
public:
    static constexpr bool DebugMode = false;
    static constexpr bool ExampleMode = false;
    static constexpr bool LuaByteMode = false;
    static constexpr bool LuaBundleMode = true;
    static constexpr const char* LuaTempDir = "LuaFramework/LuaBytes/";
    static constexpr const char* ExtName = ".assetbundle";
    static constexpr const char* AppName = "LuaFramework";
    static inline int shenHePathType = 0;

    // The application data path + "/LuaFramework".
    static std::string LuaScriptRoot();
    // The application data path with "\" turned into "/", "/Assets" removed, plus "/".
    static std::string projectRootPath();
};

}  // namespace Game::Vek
