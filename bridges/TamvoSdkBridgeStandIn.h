// TamvoSdkBridgeStandIn: the publisher SDK's Android side, played by a C++ stand-in of the static
// bridge class com.tamvo.vessaplugins.TamvoSdkBridge on the engine's interop. It answers as the SDK
// would: the calls return at once and their outcomes are posted later, from the stand-in's own
// native thread, as SDK messages (JSON objects with action_code, result_code and the action's
// fields) to "TamvoSdkCallback".onTamvoMessageCallback. init checks the application id and secret
// it is handed against the build's; login needs a started SDK and pay a logged-in account.
// getUuid, isEmulator and isRoot answer directly; setRoleData and scan answer nothing.
//
// Tests script it: any method can be made to throw a Java exception, any asynchronous answer can be
// turned into a failure with an error code and text, the device state can be edited, the back key
// pressed and a device id announced, and every call is recorded with its arguments.
// Process-wide; thread-safe (the bridge may be called from any thread).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridges/NativeSideThread.h"
#include "engine/platform/JavaArgs.h"
#include "engine/platform/JavaValue.h"

namespace Game::SDK {

class TamvoSdkBridgeStandIn {
public:
    static constexpr const char* kClassName = "com.tamvo.vessaplugins.TamvoSdkBridge";
    static constexpr const char* kResultObject = "TamvoSdkCallback";
    static constexpr const char* kResultMethod = "onTamvoMessageCallback";

    // The SDK as the Java side sees it.
    struct State {
        std::string appId = "2";
        std::string appSecret;  // the build's application secret unless a test changes it
        bool initialized = false;
        bool loggedIn = false;
        std::string uid = "10001";
        std::string token = "stand-in-token-10001";
        std::string account = "player10001";
        std::string uuid = "stand-in-device-0001";
        std::string pushToken = "stand-in-push-token";
        bool emulator = false;
        bool rooted = false;
        int exitType = 1;                      // 1: the game's own exit dialog, 2: the channel's
        std::vector<std::string> roleReports;  // setRoleData texts, in order
        std::vector<std::string> orders;       // pay texts that were accepted
        std::vector<std::string> scans;
    };

    struct Call {
        std::string method;
        std::vector<vessa::JavaValue> args;
    };

    static TamvoSdkBridgeStandIn& Instance();

    // Registers the stand-in as the bridge class (again after Uninstall).
    void Install();
    // Takes the class away (calls then fail with ClassNotFoundException); posts what is queued.
    void Uninstall();
    bool installed() const;
    // Back to a fresh SDK: default state, no calls, no failures; waits (bounded) for queued answers.
    void Reset();

    State state() const;
    void Edit(const std::function<void(State&)>& change);

    // From now on `method` throws `exceptionClass: message` instead of answering.
    void Fail(std::string method, std::string exceptionClass = "java.lang.IllegalStateException",
              std::string message = "injected failure");
    // From now on the asynchronous answer of `method` is a failure with this code and text.
    void FailAnswer(std::string method, int32_t errorCode, std::string errorMsg);
    void ClearFailures();

    // Device events the SDK reports on its own.
    void PressBackKey();
    void AnnounceUuid();
    // Posts any text to a receiver of "TamvoSdkCallback" (unreadable messages, iOS receivers).
    void PostRaw(std::string method, std::string text);

    std::vector<Call> calls() const;
    std::vector<Call> CallsOf(std::string_view method) const;

    // True once every answer queued so far has been posted as a native message.
    bool WaitPosted(std::chrono::milliseconds deadline = std::chrono::seconds(5));
    std::thread::id nativeThreadId() const;

    TamvoSdkBridgeStandIn(const TamvoSdkBridgeStandIn&) = delete;
    TamvoSdkBridgeStandIn& operator=(const TamvoSdkBridgeStandIn&) = delete;
    ~TamvoSdkBridgeStandIn();

private:
    using Handler = std::function<vessa::JavaValue(const vessa::JavaArgs&)>;
    struct Failure {
        std::string method, exceptionClass, message;
    };
    struct AnswerFailure {
        std::string method;
        int32_t errorCode;
        std::string errorMsg;
    };

    TamvoSdkBridgeStandIn();
    static State FreshState();

    // Records the call, throws an injected failure, then runs the handler.
    vessa::JavaValue Invoke(const vessa::JavaArgs& args, const Handler& handler);
    // The injected answer failure of `method`, as the fields of a failed answer (lock held).
    bool AnswerFailed(const std::string& method, nlohmann::json& answer) const;
    void Answer(int32_t action, const std::string& method, nlohmann::json fields = nlohmann::json::object());
    void AnswerError(int32_t action, int32_t errorCode, const std::string& errorMsg);

    vessa::JavaValue OnInit(const vessa::JavaArgs& args);
    vessa::JavaValue OnLogin(const vessa::JavaArgs& args);
    vessa::JavaValue OnPay(const vessa::JavaArgs& args);

    mutable std::mutex mu_;
    State state_;
    std::vector<Call> calls_;
    std::vector<Failure> failures_;
    std::vector<AnswerFailure> answerFailures_;
    bool installed_ = false;
    Game::Vek::NativeSideThread native_;
};

}  // namespace Game::SDK
