// A Java class by name on the interop layer: static calls and static fields, typed as in
// AndroidJavaObject. Constructing it for a class no stand-in plays throws the Java
// ClassNotFoundException, as finding the class would on a phone.
//
//     int n = AndroidJavaClass("com.example.Counter").CallStatic<int>("next", 5);
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/AndroidJavaObject.h"

namespace vessa {

class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : name_(std::move(className)) {
        detail::RequireClass(name_);
    }

    const std::string& className() const { return name_; }

    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const {
        std::vector<JavaValue> values{detail::ToJava(std::forward<A>(args))...};
        JavaValue r = detail::InvokeStatic(name_, method, values, AndroidJavaObject::ReturnSig<R>());
        return AndroidJavaObject::Convert<R>(name_, true, method, values, r);
    }

    template <class R>
    R GetStatic(std::string_view field) const {
        std::string sig = AndroidJavaObject::ReturnSig<R>();
        JavaValue v = detail::ReadStaticField(name_, field, sig);
        R out{};
        if (!detail::JavaType<R>::From(v, out))
            throw AndroidJavaException::NoSuchField(name_, std::string(field), sig);
        return out;
    }

    template <class T>
    void SetStatic(std::string_view field, T&& value) const {
        detail::WriteStaticField(name_, field, detail::ToJava(std::forward<T>(value)));
    }

private:
    std::string name_;
};

}  // namespace vessa
