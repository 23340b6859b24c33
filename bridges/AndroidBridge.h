// The Android bridge conventions shared by the device bridges: the log prefixes of failed calls,
// texts passed as Java strings (none stays null), calls whose argument count is known only at run
// time, and the guarded activity call that logs a failure and gives the result type's default.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/platform/AndroidJavaObject.h"

namespace Game::Vek {

// A failed activity call: this prefix, then the Java exception's full text.
inline constexpr std::string_view kAndroidCallException = "----AndroidCall Exception----: ";
// A failed call of the in-house utility library: this prefix, then the exception's full text.
inline constexpr std::string_view kGenericUtilError = "GenericUtil Error:";

inline vessa::JavaValue JavaText(const std::optional<std::string>& text) {
    return text ? vessa::JavaValue(*text) : vessa::JavaValue();
}

inline void LogAndroidCallException(const std::exception& e) {
    vessa::Debug::LogError(std::string(kAndroidCallException) + e.what());
}

// An instance call with an argument list built at run time (each element one Java argument).
template <class R>
R CallWithArgs(const vessa::AndroidJavaObject& self, std::string_view method,
               std::vector<vessa::JavaValue> args) {
    std::vector<vessa::JavaValue> copy = args;  // the conversion names the call's signature on a mismatch
    vessa::JavaValue result = vessa::detail::InvokeMethod(self.instance(), method, std::move(args),
                                                          vessa::AndroidJavaObject::ReturnSig<R>());
    return vessa::AndroidJavaObject::Convert<R>(self.className(), false, method, copy, result);
}

// An activity call by method name: any failure is logged as an AndroidCall exception and gives R's
// default (nothing, false, 0, none).
template <class R = void, class... A>
R GuardedCall(const vessa::AndroidJavaObject& activity, std::string_view method, A&&... args) {
    try {
        return activity.Call<R>(method, std::forward<A>(args)...);
    } catch (const std::exception& e) {
        LogAndroidCallException(e);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace Game::Vek
