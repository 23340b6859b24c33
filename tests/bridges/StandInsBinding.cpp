// StandIns: the scripts' control of the device stand-ins in the bridge tests. State values by name
// (StandIns.Set / StandIns.Get), granted permissions and custom methods, injected failures, the
// recorded calls, device events, the native thread (Flush waits until queued results were posted),
// the platform, and small file helpers for the plain-file defaults.
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <variant>

#include "bridges/DeviceStandIns.h"
#include "bridges/TextClipboard.h"
#include "engine/core/GameObject.h"
#include "engine/log/Logger.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/RectTransform.h"
#include "tests/bridges/BridgesTestSupport.h"

namespace Game::Vek::Testing {

namespace {

using State = DeviceStandIns::State;
using Field = std::variant<int State::*, float State::*, bool State::*, std::string State::*,
                           std::optional<std::string> State::*, std::vector<std::string> State::*,
                           std::optional<DeviceStandIns::Listener> State::*, std::set<std::string> State::*,
                           std::vector<std::vector<std::string>> State::*>;

const std::map<std::string, Field>& Fields() {
    static const std::map<std::string, Field> fields = {
        {"batteryLevel", &State::batteryLevel},
        {"charging", &State::charging},
        {"batteryListening", &State::batteryListening},
        {"batteryAutoNotify", &State::batteryAutoNotify},
        {"networkConnected", &State::networkConnected},
        {"wifiConnected", &State::wifiConnected},
        {"wifiStrength", &State::wifiStrength},
        {"screenWidth", &State::screenWidth},
        {"screenHeight", &State::screenHeight},
        {"notchSize", &State::notchSize},
        {"hideNotch", &State::hideNotch},
        {"fullScreen", &State::fullScreen},
        {"orientation", &State::orientation},
        {"brightness", &State::brightness},
        {"maxBrightness", &State::maxBrightness},
        {"appBrightness", &State::appBrightness},
        {"volume", &State::volume},
        {"maxVolume", &State::maxVolume},
        {"language", &State::language},
        {"systemVersion", &State::systemVersion},
        {"deviceModel", &State::deviceModel},
        {"deviceBrand", &State::deviceBrand},
        {"imei", &State::imei},
        {"cpuInfo", &State::cpuInfo},
        {"sdkVersion", &State::sdkVersion},
        {"occupyMemory", &State::occupyMemory},
        {"rooted", &State::rooted},
        {"persistentDataPath", &State::persistentDataPath},
        {"clipboard", &State::clipboard},
        {"toasts", &State::toasts},
        {"dialogs", &State::dialogs},
        {"grantedPermissions", &State::grantedPermissions},
        {"permissionRequests", &State::permissionRequests},
        {"grantOnRequest", &State::grantOnRequest},
        {"allowReadWrite", &State::allowReadWrite},
        {"photoSucceeds", &State::photoSucceeds},
        {"photoParams", &State::photoParams},
        {"photoCropParams", &State::photoCropParams},
        {"amrParams", &State::amrParams},
        {"mp3Params", &State::mp3Params},
        {"recordSeconds", &State::recordSeconds},
        {"amrRecording", &State::amrRecording},
        {"mp3Recording", &State::mp3Recording},
        {"amrPlaying", &State::amrPlaying},
        {"mp3Playing", &State::mp3Playing},
        {"shakeListening", &State::shakeListening},
        {"shakeParams", &State::shakeParams},
        {"vibrations", &State::vibrations},
        {"orientationListener", &State::orientationListener},
        {"brightnessListener", &State::brightnessListener},
        {"volumeListener", &State::volumeListener},
        {"restarts", &State::restarts},
        {"reinstalls", &State::reinstalls},
        {"galleryFiles", &State::galleryFiles},
    };
    return fields;
}

const Field& FieldAt(lua_State* L, int idx) {
    std::string name = luaL_checkstring(L, idx);
    auto it = Fields().find(name);
    if (it == Fields().end()) luaL_error(L, "StandIns: no state value '%s'", name.c_str());
    return it->second;
}

int Get(lua_State* L) {
    const Field& field = FieldAt(L, 1);
    State s = DeviceStandIns::Instance().state();
    std::visit(
        [&](auto member) {
            const auto& v = s.*member;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::optional<DeviceStandIns::Listener>>) {
                if (!v) {
                    lua_pushnil(L);
                } else {
                    lua::Push(
                        L, std::map<std::string, std::string>{{"object", v->object}, {"method", v->method}});
                }
            } else if constexpr (std::is_same_v<V, std::set<std::string>>) {
                lua::Push(L, std::vector<std::string>(v.begin(), v.end()));
            } else {
                lua::Push(L, v);
            }
        },
        field);
    return 1;
}

int Set(lua_State* L) {
    const Field& field = FieldAt(L, 1);
    std::visit(
        [&](auto member) {
            using V = std::decay_t<decltype(State{}.*member)>;
            if constexpr (std::is_same_v<V, std::optional<DeviceStandIns::Listener>>) {
                luaL_error(L, "StandIns: listeners are set through the listener calls");
            } else if constexpr (std::is_same_v<V, std::set<std::string>>) {
                auto list = lua::Stack<std::vector<std::string>>::Get(L, 2);
                DeviceStandIns::Instance().Edit([&](State& s) { s.*member = V(list.begin(), list.end()); });
            } else {
                V value = lua::Stack<V>::Get(L, 2);
                DeviceStandIns::Instance().Edit([&](State& s) { s.*member = value; });
            }
        },
        field);
    return 0;
}

void PushJava(lua_State* L, const vessa::JavaValue& v) {
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate> || std::is_same_v<X, vessa::JavaValue::Object>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<X, std::vector<uint8_t>>) {
                lua_pushlstring(L, reinterpret_cast<const char*>(x.data()), x.size());
            } else {
                lua::Push(L, x);
            }
        },
        v.storage());
}

// Each call as {n = count, class = ..., sig = ..., args...}; a Java null is a hole (nil).
int Calls(lua_State* L) {
    std::string method = luaL_checkstring(L, 1);
    auto calls = DeviceStandIns::Instance().CallsOf(method);
    lua_createtable(L, static_cast<int>(calls.size()), 0);
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        lua_createtable(L, static_cast<int>(c.args.size()), 3);
        for (size_t k = 0; k < c.args.size(); ++k) {
            PushJava(L, c.args[k]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(k + 1));
        }
        lua_pushinteger(L, static_cast<lua_Integer>(c.args.size()));
        lua_setfield(L, -2, "n");
        lua_pushstring(L, c.className.c_str());
        lua_setfield(L, -2, "class");
        std::string sig;
        for (const auto& a : c.args) sig += a.Signature();
        lua_pushstring(L, sig.c_str());
        lua_setfield(L, -2, "sig");
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

vessa::RuntimePlatform PlatformByName(const std::string& name) {
    using P = vessa::RuntimePlatform;
    if (name == "Android") return P::Android;
    if (name == "IPhonePlayer") return P::IPhonePlayer;
    if (name == "WindowsPlayer") return P::WindowsPlayer;
    if (name == "WindowsEditor") return P::WindowsEditor;
    return P::OSXPlayer;
}

}  // namespace

void RegisterStandIns(lua::Registry& reg, const std::string& plainDir) {
    auto& s = DeviceStandIns::Instance();
    reg.RawFunction("StandIns.Get", &Get);
    reg.RawFunction("StandIns.Set", &Set);
    reg.RawFunction("StandIns.Calls", &Calls);
    reg.Function("StandIns.CallCount",
                 [&s](std::string method) { return static_cast<int>(s.CallsOf(method).size()); });
    reg.Function("StandIns.ClearCalls", [&s] { s.ClearCalls(); });
    reg.Function("StandIns.TotalCalls", [&s] { return static_cast<int>(s.calls().size()); });
    reg.Function("StandIns.Grant",
                 [&s](std::string p) { s.Edit([&](State& st) { st.grantedPermissions.insert(p); }); });
    reg.Function("StandIns.Rationale",
                 [&s](std::string p) { s.Edit([&](State& st) { st.rationalePermissions.insert(p); }); });
    reg.Function("StandIns.CustomMethod", [&s](std::string name, std::string data) {
        s.Edit([&](State& st) { st.customMethods[name] = data; });
    });
    reg.Function(
        "StandIns.Fail",
        [&s](std::string method, std::string cls, std::string msg, std::string className) {
            s.Fail(method, cls.empty() ? "java.lang.IllegalStateException" : cls,
                   msg.empty() ? "injected failure" : msg, className);
        },
        lua::Default(std::string(), std::string(), std::string()));
    reg.Function("StandIns.ClearFailures", [&s] { s.ClearFailures(); });
    reg.Function("StandIns.Flush", [&s] { return s.WaitPosted(std::chrono::seconds(5)); });
    reg.Function("StandIns.ChangeOrientation", [&s](int d) { s.ChangeOrientation(d); });
    reg.Function("StandIns.ChangeBrightness", [&s](float b) { s.ChangeBrightness(b); });
    reg.Function("StandIns.ChangeVolume", [&s](int v) { s.ChangeVolume(v); });
    reg.Function("StandIns.ChangeBattery",
                 [&s](int level, bool charging) { s.ChangeBattery(level, charging); });
    reg.Function("StandIns.Shake", [&s](float speed) { s.Shake(speed); });
    reg.Function("StandIns.Install", [&s] { s.Install(); });
    reg.Function("StandIns.Uninstall", [&s] { s.Uninstall(); });
    reg.Function("StandIns.OnMainThread", [] { return vessa::Logger::OnMainThread(); });
    reg.Function("StandIns.SetPlatform",
                 [](std::string name) { vessa::Application::set_platform(PlatformByName(name)); });
    reg.Function("StandIns.PackagedRoot", [] { return vessa::Application::streamingAssetsPath() + "/"; });
    reg.Function("StandIns.DataPath", [] { return vessa::Application::persistentDataPath(); });
    reg.Function("StandIns.EngineDeviceModel", [] { return vessa::SystemInfo::deviceModel(); });
    // A native message posted from a thread of its own (joined before this returns).
    reg.Function("StandIns.PostFromThread", [](std::string object, std::string method, std::string text) {
        std::thread([&] { vessa::NativeMessages::Post(object, method, text); }).join();
    });
    reg.Function("StandIns.Clipboard", [] { return TextClipboard::systemCopyBuffer(); });
    reg.Function("StandIns.PlainDir", [plainDir] { return plainDir + "/"; });
    reg.Function("StandIns.WriteFile", [plainDir](std::string name, std::string text) {
        std::filesystem::path p = std::filesystem::path(plainDir) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p.string();
    });
    // A UI rectangle of the given width on a new object.
    reg.Function("StandIns.NewRect", [](float width) -> vessa::RectTransform* {
        vessa::GameObject* go = vessa::GameObject::Create("Rect");
        auto* rect = go->AddComponent<vessa::RectTransform>();
        rect->set_sizeDelta({width, 100});
        return rect;
    });
}

}  // namespace Game::Vek::Testing
