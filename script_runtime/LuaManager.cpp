#include "script_runtime/LuaManager.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "launcher/log/CustomLog.h"
#include "lua/LuaLooper.h"
#include "lua/Preloads.h"
#include "lua/Registry.h"
#include "script_api/base/ScriptVmControl.h"
#include "script_api/facade/BuildSymbolGlobals.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_runtime/CustomLuaBinder.h"
#include "script_runtime/LuaConst.h"
#include "script_runtime/LuaCoroutine.h"
#include "script_runtime/LuaLoadCoroutine.h"
#include "script_runtime/LuaLoader.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/LuaUpdateCoroutine.h"

namespace Game::Vek {

namespace {

vessa::Ref<LuaManager>& Live() {
    static auto* ref = new vessa::Ref<LuaManager>();  // no engine handle may run at exit
    return *ref;
}

lua::State* LiveState() {
    LuaManager* m = LuaManager::Instance();
    return m ? m->luaState() : nullptr;
}

// Script errors during a teardown go to the error channel; the teardown itself always finishes.
template <class F>
void Guarded(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        CustomLog::LogerError(std::string("LuaManager.Destroy: ") + what + " failed: " + e.what());
    }
}

// Disabled first: a looper whose first frame has not come yet would otherwise still start (and
// beat) before its deferred destroy.
void RemoveLooper(vessa::GameObject* go) {
    if (!go) return;
    if (auto* looper = go->GetComponent<lua::LuaLooper>()) looper->set_enabled(false);
    lua::LuaLooper::RemoveLooper(go);
}

lua_CFunction StandardOpener(std::string_view name) {
    for (const lua::Preload& p : lua::Preloads::Standard(true))
        if (p.name == name) return p.opener;
    return nullptr;
}

}  // namespace

LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

LuaManager* LuaManager::Instance() {
    return Live().Get();
}

LuaManager* LuaManager::Get() {
    vessa::GameObject* go = vessa::GameObject::Find(kObjectName);
    if (!go) {
        go = vessa::GameObject::Create(kObjectName);
        vessa::Object::DontDestroyOnLoad(go);
    }
    LuaManager* found = go->GetComponent<LuaManager>();
    // One on its way out (destroyed at the end of this frame) no longer counts.
    if (found && found->IsDestroyPending()) found = nullptr;
    if (found)
        Live() = found;
    else
        go->AddComponent<LuaManager>();  // its creation sets Instance
    return Instance();
}

void LuaManager::Awake() {
    Live() = this;
    ScriptVmControl::luaState = &LiveState;
    loader_ = LuaLoader::New();
    state_ = std::make_unique<lua::State>([](lua::State& s) { BuildSymbolGlobals::Apply(s); });
    OpenLibs();
    state_->SetTop(0);
    lua::Registry reg(*state_);
    LuaRegistrationList::RunAll(reg);
    CustomLuaBinder::Bind(*state_);
    // The binding turns script functions into callbacks by itself: no delegate factory to set up.
    LuaCoroutine::AddCortoutine(*state_, gameObject());
    LuaLoadCoroutine::AddCortoutine(*state_, gameObject());
    LuaUpdateCoroutine::AddCortoutine(*state_, gameObject());
}

void LuaManager::OpenLibs() {
    preloads_.clear();
    for (const lua::Preload& p : lua::Preloads::Standard(false)) AddPreload(p.name, p.opener);
    if (LuaConst::openLuaSocket || LuaConst::openLuaDebugger) OpenLuaSocket();
    if (LuaConst::openLuaDebugger) OpenZbsDebugger("localhost");
}

void LuaManager::OpenLuaSocket() {
    LuaConst::openLuaSocket = true;
    const auto all = lua::Preloads::Standard(true);
    const size_t plain = lua::Preloads::Standard(false).size();
    for (size_t i = plain; i < all.size(); ++i) AddPreload(all[i].name, all[i].opener);  // socket, mime
}

void LuaManager::AddPreload(std::string_view name, lua_CFunction opener) {
    state_->AddPreload(name, opener);
    preloads_.emplace_back(name);
}

int LuaManager::LuaOpen_Socket_Core(lua_State* L) {
    static const lua_CFunction opener = StandardOpener("socket.core");
    return opener(L);
}

int LuaManager::LuaOpen_Mime_Core(lua_State* L) {
    static const lua_CFunction opener = StandardOpener("mime.core");
    return opener(L);
}

void LuaManager::InitStart() {
    StartMain("LuaCore.lua", "LuaCoreMain");
}

void LuaManager::EditorInitStart() {
    StartMain("LuaEditorCore.lua", "LuaEditorMain");
}

void LuaManager::StartMain(const char* coreFile, const char* mainFunction) {
    if (!state_) {
        vessa::Debug::LogError("LuaManager.InitStart: the VM state is gone");
        return;
    }
    try {
        state_->Start();
        state_->DoFile(coreFile);
        lua::FunctionHandle main = state_->GetFunction(mainFunction);  // a miss is logged here
        if (!main) {
            vessa::Debug::LogException(std::string(mainFunction) + " is missing; the VM runs without beats",
                                       "LuaManager.InitStart");
            return;
        }
        main.Call();
        main.Dispose();
    } catch (const std::exception& e) {
        vessa::Debug::LogException(e, "LuaManager.InitStart");
        return;
    }
    StartLooper();
}

void LuaManager::StartLooper() {
    lua::LuaLooper::AddTo(gameObject(), state_.get());
}

void LuaManager::Destroy() {
    if (LuaManager* m = Instance()) m->TearDown();
}

void LuaManager::TearDown() {
    if (tearingDown_) return;  // a quit handler that asks for Destroy again
    tearingDown_ = true;
    if (state_) {
        if (lua::FunctionHandle quit = state_->GetFunction("OnApplicationQuit", false))
            Guarded("OnApplicationQuit", [&] { quit.Call(); });
    }
    Guarded("DetachProfiler", [&] { DetachProfiler(); });
    RemoveLooper(gameObject());
    LuaCoroutine::RemoveCortoutine(gameObject());
    LuaLoadCoroutine::RemoveCortoutine(gameObject());
    LuaUpdateCoroutine::RemoveCortoutine(gameObject());
    profiler_ = {};
    if (state_) state_->Dispose();  // also disposes the installed file hook (the loader)
    state_.reset();
    loader_.reset();
    if (Live().Get() == this) Live() = nullptr;
    vessa::Object::Destroy(this);
}

void LuaManager::ReleaseLooper() {
    LuaManager* m = Instance();
    if (!m) return;
    vessa::GameObject* go = m->gameObject();
    RemoveLooper(go);
    LuaCoroutine::RemoveCortoutine(go);
    LuaLoadCoroutine::RemoveCortoutine(go);
    LuaUpdateCoroutine::RemoveCortoutine(go);
}

void LuaManager::OnApplicationQuit() {
    CSGameIDPool::Instance().EnableEditorLog(false);
    Destroy();
}

void LuaManager::OnDestroy() {
    // Destroyed without Destroy (scene teardown, DestroyImmediate): the VM goes with it.
    if (state_) {
        state_->Dispose();
        state_.reset();
        loader_.reset();
    }
    if (Live().Get() == this) Live() = nullptr;
}

lua::TableHandle LuaManager::GetTable(std::string_view name) const {
    return state_ ? state_->GetTable(name) : lua::TableHandle();
}

lua::FunctionHandle LuaManager::GetFunction(std::string_view name) const {
    return state_ ? state_->GetFunction(name) : lua::FunctionHandle();
}

std::vector<lua::Value> LuaManager::DoFile(std::string_view fileName) {
    return state_ ? state_->DoFile(fileName) : std::vector<lua::Value>();
}

std::optional<std::vector<lua::Value>> LuaManager::CallFunction(std::string_view name,
                                                                const std::vector<lua::Value>& args) {
    if (!state_) return std::nullopt;
    // The handle is a local: its reference goes when the call returns, so calls leave nothing behind.
    lua::FunctionHandle fn = state_->GetFunction(name);
    if (!fn) return std::nullopt;
    return fn.CallList(args);
}

std::optional<int64_t> LuaManager::heapBytes() const {
    if (!state_ || state_->disposed()) return std::nullopt;
    lua_State* L = state_->L();
    return static_cast<int64_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
}

void LuaManager::LuaGC() {
    if (state_) state_->Collect();
}

void LuaManager::Close() {
    throw std::runtime_error(kCloseMessage);
}

void LuaManager::OpenZbsDebugger(const std::string& ip) {
    const std::string dir = LuaConst::zbsDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        vessa::Debug::LogWarning("ZeroBraneStudio not install or LuaConst.zbsDir not right");
        return;
    }
    if (!state_) return;
    if (!dir.empty()) state_->AddSearchPath(dir);
    // A value, never source text: the address cannot change what runs.
    state_->SetGlobal("DebugServerIp", ip);
}

void LuaManager::AttachProfiler() {
    if (!state_ || profiler_.IsAlive()) return;
    lua::Value module = state_->Require("VessaEngine.Profiler");
    lua::TableHandle table = module.AsTable();
    if (!table) throw std::runtime_error("AttachProfiler: VessaEngine.Profiler is not a table");
    profiler_ = table;
    if (lua::FunctionHandle start = profiler_.GetFunction("start")) start.Call(profiler_);
}

void LuaManager::DetachProfiler() {
    if (!profiler_.IsAlive()) return;
    // Dropped even when stop fails, so a later attach requires the module again.
    struct DropAtExit {
        lua::TableHandle& held;
        ~DropAtExit() { held.Dispose(); }
    } drop{profiler_};
    if (lua::FunctionHandle stop = profiler_.GetFunction("stop")) stop.Call(profiler_);
}

}  // namespace Game::Vek
