// Game.Vek.LuaManager: the owner of the one script VM, a component on the persistent object
// "LuaManager". Its creation builds a VM from scratch: the source loader (installed as the script
// file hook), the VM state with the build-symbol globals, the preloaded C modules, every folder's
// class registration (LuaRegistrationList) and the hand-kept ones (CustomLuaBinder), and the three
// script wait modules. InitStart then runs the base scripts, "LuaCore.lua" and the scripts' entry
// "LuaCoreMain", and adds the beat looper. Destroy tears it all down again, calling the scripts'
// "OnApplicationQuit" first; a script error there, or in the profiler's stop, is logged and the
// teardown goes on, so a restart never leaves a half-destroyed VM behind. ReleaseLooper stops beats
// and waits while the VM stays. At most one is live (Instance). Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "engine/core/Behaviour.h"
#include "lua/FunctionHandle.h"
#include "lua/State.h"
#include "lua/TableHandle.h"
#include "lua/Value.h"

namespace Game::Vek {

class LuaLoader;

class LuaManager : public vessa::Behaviour {
    VESSA_OBJECT(LuaManager, vessa::Behaviour)
public:
    static constexpr const char* kObjectName = "LuaManager";
    static constexpr const char* kCloseMessage = "不要用这个了，留着接口适配版本而已";

    LuaManager();
    ~LuaManager() override;

    // The "LuaManager" object (found, or created and kept across scene loads) and its component
    // (found, or added: its creation builds the VM at once).
    static LuaManager* Get();
    static LuaManager* Instance();
    // Null after Destroy.
    lua::State* luaState() const { return state_.get(); }

    // Base scripts, "LuaCore.lua", "LuaCoreMain", then the beat looper. A failure is logged as an
    // exception and leaves the VM without beats.
    void InitStart();
    // The same with "LuaEditorCore.lua" and "LuaEditorMain" (nothing calls it in the player).
    void EditorInitStart();

    // Nothing when no instance is live. Scripts reach a deferred form (next frame), so the VM is
    // never closed under the script that asked.
    static void Destroy();
    // Removes the beat looper and the wait modules' hosts; the VM state stays.
    static void ReleaseLooper();

    // Lookups and calls; with no VM state each gives none without logging.
    lua::TableHandle GetTable(std::string_view name) const;
    lua::FunctionHandle GetFunction(std::string_view name) const;
    std::vector<lua::Value> DoFile(std::string_view fileName);
    // The function's results, or none when there is no VM or no such global (the lookup logs it).
    std::optional<std::vector<lua::Value>> CallFunction(std::string_view name,
                                                        const std::vector<lua::Value>& args);
    void LuaGC();
    // The VM's heap in use, in bytes, as its collector counts it (the developer overlay's source);
    // none after Destroy.
    std::optional<int64_t> heapBytes() const;
    // Always throws std::runtime_error(kCloseMessage).
    [[noreturn]] void Close();

    // Sets the script global DebugServerIp for the debugger's client scripts, when zbsDir exists.
    void OpenZbsDebugger(const std::string& ip);
    // Requires "VessaEngine.Profiler" and calls its start; a held profiler is kept.
    void AttachProfiler();
    // Calls the held profiler's stop and drops it.
    void DetachProfiler();
    const lua::TableHandle& profiler() const { return profiler_; }
    // The preload entries of this VM, in the order they were added.
    const std::vector<std::string>& preloadOrder() const { return preloads_; }

    // The native socket and mime openers (the preload table uses them directly).
    static int LuaOpen_Socket_Core(lua_State* L);
    static int LuaOpen_Mime_Core(lua_State* L);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void OpenLibs();
    void OpenLuaSocket();
    void AddPreload(std::string_view name, lua_CFunction opener);
    void StartMain(const char* coreFile, const char* mainFunction);
    void StartLooper();
    // Teardown of the live instance: script quit, profiler, looper, wait modules, VM.
    void TearDown();

    std::shared_ptr<LuaLoader> loader_;
    std::unique_ptr<lua::State> state_;
    lua::TableHandle profiler_;
    std::vector<std::string> preloads_;
    bool tearingDown_ = false;
};

}  // namespace Game::Vek
