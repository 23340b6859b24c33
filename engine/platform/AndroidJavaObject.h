// Handle of a Java object on the interop layer, with typed calls by method name:
//
//     AndroidJavaObject activity = AndroidInterop::currentActivity();
//     bool ok = activity.Call<bool>("IsApkFileExist", "PlatformAll/gamesetting.json");
//
// Arguments may be bool, integers (up to 32 bits pass as int, wider as long), float, double,
// texts, byte arrays, text arrays, other Java objects and JavaValue. Results: void, bool, int32_t,
// int64_t, float, double, std::string, std::vector<uint8_t>, std::vector<std::string> (a Java null
// reads as empty), std::optional of the last three (null reads as nothing), AndroidJavaObject (null
// reads as a null handle) and JavaValue (as the stand-in returned it). A stand-in result of another
// type fails as a JNI lookup of that signature would: AndroidJavaException with NoSuchMethodError.
// Every failure is an AndroidJavaException; nothing else escapes a call. Thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/JavaInstance.h"
#include "engine/platform/JavaValue.h"

namespace vessa {

class AndroidJavaObject;

namespace detail {

// The untyped core of the interop layer (AndroidInterop.cpp). `signature` is the full method
// descriptor "(args)ret", used in error texts.
JavaValue InvokeStatic(const std::string& className, std::string_view method, std::vector<JavaValue> args,
                       const std::string& returnSignature);
JavaValue InvokeMethod(const JavaValue::Object& self, std::string_view method, std::vector<JavaValue> args,
                       const std::string& returnSignature);
JavaValue ReadStaticField(const std::string& className, std::string_view field, const std::string& signature);
void WriteStaticField(const std::string& className, std::string_view field, JavaValue value);
JavaValue::Object NewObject(const std::string& className, std::vector<JavaValue> args);
void RequireClass(const std::string& className);
std::string MethodSignature(const std::vector<JavaValue>& args, const std::string& returnSignature);

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct JavaType {
    static_assert(kAlwaysFalse<T>, "unsupported interop result type");
};

template <class T>
struct PlainJavaType {
    static bool From(const JavaValue& v, T& out) {
        if (const T* p = v.GetIf<T>()) {
            out = *p;
            return true;
        }
        return false;
    }
};
template <class T>
struct RefJavaType {  // reference types: null converts
    static bool From(const JavaValue& v, T& out) {
        if (v.isNull()) {
            out = T{};
            return true;
        }
        return PlainJavaType<T>::From(v, out);
    }
};
template <class T>
struct OptionalJavaType {
    static bool From(const JavaValue& v, std::optional<T>& out) {
        if (v.isNull()) {
            out.reset();
            return true;
        }
        T t;
        if (!PlainJavaType<T>::From(v, t)) return false;
        out = std::move(t);
        return true;
    }
};

template <>
struct JavaType<bool> : PlainJavaType<bool> {
    static std::string Sig() { return "Z"; }
};
template <>
struct JavaType<int32_t> : PlainJavaType<int32_t> {
    static std::string Sig() { return "I"; }
};
template <>
struct JavaType<int64_t> : PlainJavaType<int64_t> {
    static std::string Sig() { return "J"; }
};
template <>
struct JavaType<float> : PlainJavaType<float> {
    static std::string Sig() { return "F"; }
};
template <>
struct JavaType<double> : PlainJavaType<double> {
    static std::string Sig() { return "D"; }
};
template <>
struct JavaType<std::string> : RefJavaType<std::string> {
    static std::string Sig() { return "Ljava/lang/String;"; }
};
template <>
struct JavaType<std::vector<uint8_t>> : RefJavaType<std::vector<uint8_t>> {
    static std::string Sig() { return "[B"; }
};
template <>
struct JavaType<std::vector<std::string>> : RefJavaType<std::vector<std::string>> {
    static std::string Sig() { return "[Ljava/lang/String;"; }
};
template <>
struct JavaType<std::optional<std::string>> : OptionalJavaType<std::string> {
    static std::string Sig() { return "Ljava/lang/String;"; }
};
template <>
struct JavaType<std::optional<std::vector<uint8_t>>> : OptionalJavaType<std::vector<uint8_t>> {
    static std::string Sig() { return "[B"; }
};
template <>
struct JavaType<std::optional<std::vector<std::string>>> : OptionalJavaType<std::vector<std::string>> {
    static std::string Sig() { return "[Ljava/lang/String;"; }
};
template <>
struct JavaType<JavaValue> {
    static std::string Sig() { return "Ljava/lang/Object;"; }
    static bool From(const JavaValue& v, JavaValue& out) {
        out = v;
        return true;
    }
};

template <class T>
JavaValue ToJava(T&& value);

}  // namespace detail

class AndroidJavaObject {
public:
    AndroidJavaObject() = default;  // null
    explicit AndroidJavaObject(JavaValue::Object instance) : obj_(std::move(instance)) {}

    // A new object of the class through its stand-in's constructor.
    template <class... A>
    static AndroidJavaObject New(const std::string& className, A&&... args) {
        return AndroidJavaObject(detail::NewObject(className, {detail::ToJava(std::forward<A>(args))...}));
    }

    template <class R = void, class... A>
    R Call(std::string_view method, A&&... args) const {
        std::vector<JavaValue> values{detail::ToJava(std::forward<A>(args))...};
        return Result<R>(false, method, values, detail::InvokeMethod(obj_, method, values, ReturnSig<R>()));
    }

    // A static method of this object's class.
    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const {
        if (!obj_) throw AndroidJavaException::NullObject(std::string(method));
        std::vector<JavaValue> values{detail::ToJava(std::forward<A>(args))...};
        return Result<R>(true, method, values,
                         detail::InvokeStatic(obj_->className(), method, values, ReturnSig<R>()));
    }

    bool isNull() const { return !obj_; }
    explicit operator bool() const { return static_cast<bool>(obj_); }
    // The Java class name; empty for null.
    std::string className() const { return obj_ ? obj_->className() : std::string(); }
    const JavaValue::Object& instance() const { return obj_; }
    bool operator==(const AndroidJavaObject& o) const { return obj_ == o.obj_; }

    // Converts a result the way a typed call does (AndroidJavaClass shares this).
    template <class R>
    static R Convert(const std::string& className, bool isStatic, std::string_view method,
                     const std::vector<JavaValue>& args, const JavaValue& result);
    template <class R>
    static std::string ReturnSig();

private:
    template <class R>
    R Result(bool isStatic, std::string_view method, const std::vector<JavaValue>& args,
             const JavaValue& result) const {
        return Convert<R>(className(), isStatic, method, args, result);
    }

    JavaValue::Object obj_;
};

namespace detail {
template <>
struct JavaType<AndroidJavaObject> {
    static std::string Sig() { return "Ljava/lang/Object;"; }
    static bool From(const JavaValue& v, AndroidJavaObject& out) {
        if (v.isNull()) {
            out = AndroidJavaObject();
            return true;
        }
        if (const auto* o = v.GetIf<JavaValue::Object>()) {
            out = AndroidJavaObject(*o);
            return true;
        }
        return false;
    }
};

template <class T>
JavaValue ToJava(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, JavaValue>) {
        return value;
    } else if constexpr (std::is_same_v<D, AndroidJavaObject>) {
        return JavaValue(value.instance());
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return JavaValue();
    } else if constexpr (std::is_same_v<D, bool>) {
        return JavaValue(value);
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (sizeof(D) <= 4)
            return JavaValue(static_cast<int32_t>(value));
        else
            return JavaValue(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        return JavaValue(value);
    } else if constexpr (std::is_array_v<std::remove_reference_t<T>>) {
        return JavaValue(std::string(value));  // a text literal
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return value ? JavaValue(std::string(value)) : JavaValue();
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return JavaValue(std::string(std::string_view(value)));
    } else if constexpr (std::is_same_v<D, std::vector<uint8_t>> ||
                         std::is_same_v<D, std::vector<std::string>>) {
        return JavaValue(D(std::forward<T>(value)));
    } else {
        static_assert(kAlwaysFalse<D>, "unsupported interop argument type");
    }
}
}  // namespace detail

template <class R>
std::string AndroidJavaObject::ReturnSig() {
    if constexpr (std::is_void_v<R>)
        return "V";
    else
        return detail::JavaType<R>::Sig();
}

template <class R>
R AndroidJavaObject::Convert(const std::string& className, bool isStatic, std::string_view method,
                             const std::vector<JavaValue>& args, const JavaValue& result) {
    if constexpr (std::is_void_v<R>) {
        return;  // a value returned to a void call is dropped
    } else {
        R out{};
        if (!detail::JavaType<R>::From(result, out))
            throw AndroidJavaException::NoSuchMethod(className, std::string(method),
                                                     detail::MethodSignature(args, ReturnSig<R>()), isStatic);
        return out;
    }
}

}  // namespace vessa
