#include "bridges/PavoSdkCallback.h"

#include <exception>
#include <mutex>

#include "bridges/PavoSdkRecords.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Debug.h"

namespace {

// Runs one receiver; its failure is logged by name and length only, never with the text.
template <class F>
void Guarded(const char* receiver, const std::string& data, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        vessa::Debug::LogError(std::string("PavoSdkCallback.") + receiver + ": SDK message of " +
                               std::to_string(data.size()) + " bytes dropped: " + e.what());
    } catch (...) {
        vessa::Debug::LogError(std::string("PavoSdkCallback.") + receiver + ": SDK message of " +
                               std::to_string(data.size()) + " bytes dropped");
    }
}

}  // namespace

void PavoSdkCallback::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using vessa::TypeRegistry;
        TypeRegistry::Register<PavoSdkCallback>();
        TypeRegistry::RegisterMessage<PavoSdkCallback>("onTamvoMessageCallback",
                                                       &PavoSdkCallback::onTamvoMessageCallback);
        TypeRegistry::RegisterMessage<PavoSdkCallback>(
            "_MyIOS_FIELD_Wrap_SDK_TamvoMessageCallback",
            &PavoSdkCallback::_MyIOS_FIELD_Wrap_SDK_TamvoMessageCallback);
        TypeRegistry::RegisterMessage<PavoSdkCallback>(
            "_MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback",
            &PavoSdkCallback::_MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback);
        TypeRegistry::RegisterMessage<PavoSdkCallback>(
            "_MyIOS_FIELD_Wrap_SDK_MinSDKInvokeCallback",
            &PavoSdkCallback::_MyIOS_FIELD_Wrap_SDK_MinSDKInvokeCallback);
    });
}

void PavoSdkCallback::onTamvoMessageCallback(const std::string& data) {
    Guarded("onTamvoMessageCallback", data, [&] { Dispatch(data); });
}

void PavoSdkCallback::_MyIOS_FIELD_Wrap_SDK_TamvoMessageCallback(const std::string& data) {
    Guarded("_MyIOS_FIELD_Wrap_SDK_TamvoMessageCallback", data, [&] { Dispatch(data); });
}

void PavoSdkCallback::_MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback(const std::string& data) {
    Guarded("_MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback", data,
            [&] { GetWebSDKUserInitArgsBackEvent.Invoke(data); });
}

void PavoSdkCallback::_MyIOS_FIELD_Wrap_SDK_MinSDKInvokeCallback(const std::string& data) {
    Guarded("_MyIOS_FIELD_Wrap_SDK_MinSDKInvokeCallback", data, [&] { MinSDKInvokeBackEvent.Invoke(data); });
}

void PavoSdkCallback::Dispatch(const std::string& data) {
    PavoSdkMessage m = PavoSdkMessage::Parse(data);
    CallbackMsgVo head = CallbackMsgVo::From(m);
    if (head.action_code < 1 || head.action_code > 16) return;
    bool success = head.result_code == CODE_SUCC;
    switch (head.action_code) {
        case INIT:
            if (success) {
                InitSuccEvent.Invoke();
            } else {
                ErrorMsgVo e = ErrorMsgVo::From(m);
                InitFailureEvent.Invoke(e.error_code, e.error_msg);
            }
            break;
        case LOGIN:
            if (success) {
                LoginUserInfoVo u = LoginUserInfoVo::From(m);
                LoginSuccEvent.Invoke(u.union_id, u.token, u.account);
            } else {
                ErrorMsgVo e = ErrorMsgVo::From(m);
                LoginFailureEvent.Invoke(e.error_code, e.error_msg);
            }
            break;
        case LOGOUT:
            if (success) LogoutEvent.Invoke();
            break;
        case PAY:
            if (success) {
                PaySuccEvent.Invoke();
            } else {
                ErrorMsgVo e = ErrorMsgVo::From(m);
                PayFailureEvent.Invoke(e.error_code, e.error_msg);
            }
            break;
        case EXIT:
            if (success) {
                int32_t type = ExitMsgVo::From(m).exit_type;
                if (type == EXIT_TYPE_GAME)
                    GameExitEvent.Invoke();
                else if (type == EXIT_TYPE_CHANNEL)
                    ChannelExitEvent.Invoke();
            }
            break;
        case PUSH:
            if (success) GetPushTokenEvent.Invoke(PushToken::From(m).push_token);
            break;
        case COMPAT_CALLBACK:
            if (success) CompatCallbackEvent.Invoke(CompatCallbackVo::From(m).campat_callback_key);
            break;
        case BACK:
            if (success) BackKeyEvent.Invoke();
            break;
        case UUID:
            if (success) GetUUIDEvent.Invoke(UUID_RES::From(m).uuid);
            break;
        default:
            break;  // 9 to 15: no such action
    }
}

void PavoSdkCallback::OnDestroy() {
    // Listeners hold their owners by pointer; none may be called once this component is gone.
    InitSuccEvent.Clear();
    InitSuccEvent_IOS.Clear();
    InitFailureEvent.Clear();
    LoginSuccEvent.Clear();
    LoginFailureEvent.Clear();
    LogoutEvent.Clear();
    PaySuccEvent.Clear();
    PayFailureEvent.Clear();
    GameExitEvent.Clear();
    ChannelExitEvent.Clear();
    GetPushTokenEvent.Clear();
    CompatCallbackEvent.Clear();
    BackKeyEvent.Clear();
    GetUUIDEvent.Clear();
    GetWebSDKUserInitArgsBackEvent.Clear();
    MinSDKInvokeBackEvent.Clear();
}
