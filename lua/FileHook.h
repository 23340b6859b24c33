// The replaceable script file hook: the one way the VM reads script source. The State asks it for
// every file it runs ("LuaCore.lua") and every module a script requires (module name with "." turned
// into "/"). One hook is installed for the whole process; installing another replaces it for every
// later read, and disposing a State disposes the installed hook and uninstalls it. With no hook
// installed the binding's embedded base scripts are served, so a bare State can start.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lua {

class FileHook {
public:
    virtual ~FileHook() = default;
    // The bytes of the script (source text or a precompiled chunk), or nullopt when unknown.
    virtual std::optional<std::string> ReadFile(std::string_view fileName) = 0;
    // Called when the State using it is disposed, just before it is uninstalled.
    virtual void Dispose() {}

    static void Install(std::shared_ptr<FileHook> hook);
    // The installed hook, or the embedded base scripts when none is.
    static std::shared_ptr<FileHook> Current();
    static bool Installed();
    // Disposes and uninstalls the installed hook (State::Dispose does this).
    static void DisposeInstalled();
};

// Serves the embedded base scripts only.
class BaseScriptsHook : public FileHook {
public:
    std::optional<std::string> ReadFile(std::string_view fileName) override;
};

}  // namespace lua
