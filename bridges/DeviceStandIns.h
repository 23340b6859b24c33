// DeviceStandIns: the phone's Java side for the device bridges, played by C++ stand-ins on the
// engine's Android interop: about fifty methods of the game activity (added to the activity
// stand-in), the in-house utility classes com.kesbrio.genericutil.ScreenAdaptUtil, GenericUtil and
// SystemInfoUtil and com.kesbrio.recordutil.RecordUtil, and the backend of the runtime-permission
// service. They answer as a phone would from one settable device state (battery, network, screen,
// notch, orientation, brightness, volume, clipboard, permissions, photos, recordings, system facts).
// Asynchronous results (battery and network status, photos, recordings, clipboard copies, custom
// methods, shakes, listener notices) go out as native messages from the stand-ins' own native
// thread: to "PhoneToolsObj".OnInvokeMethodCallback, or to the object and method a listener named.
// Every call is recorded with its arguments, and any method can be made to throw a Java exception,
// so tests can script answers and failures. Layout of the result texts: docs/bridges.md.
// Process-wide; thread-safe (stand-in methods may be called from any thread).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridges/NativeSideThread.h"
#include "engine/platform/JavaArgs.h"
#include "engine/platform/JavaClass.h"

namespace Game::Vek {

class DeviceStandIns {
public:
    static constexpr const char* kResultObject = "PhoneToolsObj";
    static constexpr const char* kResultMethod = "OnInvokeMethodCallback";

    // Where a listener registration asked the notices to go.
    struct Listener {
        std::string object, method;
    };

    // The device as the Java side sees it. Values marked "engine" follow the engine's own facts
    // while left empty (or -1).
    struct State {
        // power and network
        int batteryLevel = 80;
        bool charging = false;
        bool batteryListening = false;
        bool batteryAutoNotify = false;
        bool networkConnected = true;
        bool wifiConnected = true;
        int wifiStrength = 3;
        // screen
        int screenWidth = -1;  // engine (Screen) when -1
        int screenHeight = -1;
        int notchSize = 0;
        bool hideNotch = false;
        bool fullScreen = false;
        int orientation = 90;  // degrees
        float brightness = 128;
        float maxBrightness = 255;
        float appBrightness = -1;  // -1: the app follows the system brightness
        int volume = 7;
        int maxVolume = 15;
        // system facts
        std::string language = "en";
        std::string systemVersion = "12";
        std::string deviceModel;  // engine (SystemInfo) when empty
        std::string deviceBrand = "Vessa";
        std::string imei = "860000000000000";
        std::string cpuInfo;  // engine (SystemInfo) when empty
        int sdkVersion = 31;
        int occupyMemory = 256;  // MiB
        bool rooted = false;
        std::string persistentDataPath;  // as SetPersistentDataPath reported it
        // clipboard and dialogs
        std::string clipboard;
        std::vector<std::string> toasts;
        std::vector<std::vector<std::string>> dialogs;
        // permissions
        std::set<std::string> grantedPermissions;
        std::set<std::string> rationalePermissions;
        std::vector<std::string> permissionRequests;
        bool grantOnRequest = true;
        bool allowReadWrite = true;
        // photos
        bool photoSucceeds = true;
        std::string photoParams = "{}";
        std::string photoCropParams = "{}";
        // recordings
        std::string amrParams = "{}";
        std::string mp3Params = "{}";
        int recordSeconds = 3;
        std::optional<std::string> amrRecording, mp3Recording;  // the path while recording
        std::optional<std::string> amrPlaying, mp3Playing;
        // shaking
        bool shakeListening = false;
        std::string shakeParams;
        int vibrations = 0;
        // custom extension methods the activity knows, with the data each answers
        std::map<std::string, std::string> customMethods;
        // listener registrations
        std::optional<Listener> orientationListener, brightnessListener, volumeListener;
        // restarts and reinstalls asked for
        int restarts = 0;
        std::vector<std::string> reinstalls;
        std::vector<std::string> galleryFiles;
    };

    // One call of a stand-in method, as the Java side received it.
    struct Call {
        std::string className;
        std::string method;
        std::vector<vessa::JavaValue> args;
    };

    static DeviceStandIns& Instance();

    // Registers the utility classes, adds the activity methods and the permission backend (once;
    // again after Uninstall).
    void Install();
    // Takes all of it away again (the activity keeps only its own packaged-file methods) and joins
    // the native thread.
    void Uninstall();
    bool installed() const;
    // Back to a fresh device: default state, no recorded calls, no failures; waits (bounded) until
    // results already queued are posted.
    void Reset();

    State state() const;
    // Changes the state under the lock (no notices are sent; see the device events below).
    void Edit(const std::function<void(State&)>& change);

    // Device events, as the phone sees them; each notifies who asked for it.
    void ChangeOrientation(int degree);
    void ChangeBrightness(float brightness);
    void ChangeVolume(int volume);
    void ChangeBattery(int level, bool charging);
    void Shake(float speed);

    std::vector<Call> calls() const;
    std::vector<Call> CallsOf(std::string_view method) const;
    void ClearCalls();

    // From now on `method` (of `className`, or of any stand-in class when empty) throws
    // `exceptionClass: message` instead of answering.
    void Fail(std::string method, std::string exceptionClass = "java.lang.IllegalStateException",
              std::string message = "injected failure", std::string className = {});
    void ClearFailures();

    // True once every result queued so far has been posted as a native message.
    bool WaitPosted(std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // The id of the thread results are posted from (a default id while it is not running).
    std::thread::id nativeThreadId() const;

    // A result text: {methodName key: resultName, jsonParams key: params as JSON text}.
    static std::string ResultText(const std::string& resultName, const nlohmann::json& params);

    DeviceStandIns(const DeviceStandIns&) = delete;
    DeviceStandIns& operator=(const DeviceStandIns&) = delete;
    ~DeviceStandIns();

private:
    using Handler = std::function<vessa::JavaValue(const vessa::JavaArgs&)>;

    DeviceStandIns() = default;

    void AddActivityMethods();
    void AddUtilityClasses();
    void AddActivity(const std::string& name, Handler handler);
    void AddActivityMethod(const std::string& name, vessa::JavaClass::Method method);
    void AddStatic(vessa::JavaClass& cls, const std::string& name, Handler handler);
    // Records the call, throws an injected failure, then runs the handler.
    vessa::JavaValue Invoke(const vessa::JavaArgs& args, const Handler& handler);
    void PostResult(const std::string& resultName, const nlohmann::json& params);
    void Notify(const std::optional<Listener>& listener, const std::string& resultName,
                const nlohmann::json& params);

    mutable std::mutex mu_;
    State state_;
    std::vector<Call> calls_;
    struct Failure {
        std::string className, method, exceptionClass, message;
    };
    std::vector<Failure> failures_;
    bool installed_ = false;
    std::vector<std::string> activityMethods_;
    std::map<std::string, std::shared_ptr<const vessa::JavaClass::Method>> activityOriginals_;
    std::vector<std::string> classNames_;
    NativeSideThread native_;
};

}  // namespace Game::Vek
