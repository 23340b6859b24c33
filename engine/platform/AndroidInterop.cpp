#include "engine/platform/AndroidInterop.h"

#include <map>
#include <mutex>

namespace vessa {

namespace {

struct Registry {
    std::mutex mu;
    std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
};

Registry& R() {
    static Registry* r = [] {
        auto* reg = new Registry();
        // The engine's player class is always there, so asking for the activity before a device
        // is mounted gives null rather than ClassNotFoundException.
        auto player = std::make_shared<JavaClass>();
        player->SetStaticField(AndroidInterop::kCurrentActivityField, JavaValue());
        reg->classes[AndroidInterop::kPlayerClass] = player;
        return reg;
    }();
    return *r;
}

std::shared_ptr<JavaClass> Lookup(const std::string& name) {
    Registry& r = R();
    std::lock_guard lock(r.mu);
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second;
}

std::shared_ptr<JavaClass> Require(const std::string& name) {
    auto cls = Lookup(name);
    if (!cls) throw AndroidJavaException::ClassNotFound(name);
    return cls;
}

// Runs a stand-in handler; whatever it throws reaches the caller as a Java exception.
template <class F>
JavaValue Guard(F&& f) {
    try {
        return f();
    } catch (const AndroidJavaException&) {
        throw;
    } catch (const std::exception& e) {
        throw AndroidJavaException("java.lang.RuntimeException", e.what());
    } catch (...) {
        throw AndroidJavaException("java.lang.RuntimeException", "unknown native failure");
    }
}

}  // namespace

namespace detail {

std::string MethodSignature(const std::vector<JavaValue>& args, const std::string& returnSignature) {
    std::string sig = "(";
    for (auto& a : args) sig += a.Signature();
    return sig + ")" + returnSignature;
}

void RequireClass(const std::string& className) {
    Require(className);
}

JavaValue InvokeStatic(const std::string& className, std::string_view method, std::vector<JavaValue> args,
                       const std::string& returnSignature) {
    auto cls = Require(className);
    auto fn = cls->FindStaticMethod(method);
    if (!fn)
        throw AndroidJavaException::NoSuchMethod(className, std::string(method),
                                                 MethodSignature(args, returnSignature), true);
    JavaArgs a(className, std::string(method), true, std::move(args), returnSignature);
    return Guard([&] { return (*fn)(a); });
}

JavaValue InvokeMethod(const JavaValue::Object& self, std::string_view method, std::vector<JavaValue> args,
                       const std::string& returnSignature) {
    if (!self) throw AndroidJavaException::NullObject(std::string(method));
    const std::string& className = self->className();
    auto cls = Require(className);
    auto fn = cls->FindMethod(method);
    if (!fn)
        throw AndroidJavaException::NoSuchMethod(className, std::string(method),
                                                 MethodSignature(args, returnSignature), false);
    JavaArgs a(className, std::string(method), false, std::move(args), returnSignature);
    return Guard([&] { return (*fn)(*self, a); });
}

JavaValue ReadStaticField(const std::string& className, std::string_view field,
                          const std::string& signature) {
    auto cls = Require(className);
    auto v = cls->GetStaticField(field);
    if (!v) throw AndroidJavaException::NoSuchField(className, std::string(field), signature);
    return *v;
}

void WriteStaticField(const std::string& className, std::string_view field, JavaValue value) {
    auto cls = Require(className);
    std::string sig = value.Signature();
    if (!cls->AssignStaticField(field, std::move(value)))
        throw AndroidJavaException::NoSuchField(className, std::string(field), sig);
}

JavaValue::Object NewObject(const std::string& className, std::vector<JavaValue> args) {
    auto cls = Require(className);
    auto ctor = cls->constructor();
    if (!ctor)
        throw AndroidJavaException::NoSuchMethod(className, "<init>", MethodSignature(args, "V"), false);
    JavaArgs a(className, "<init>", false, std::move(args), "V");
    std::shared_ptr<void> state;
    Guard([&] {
        state = (*ctor)(a);
        return JavaValue();
    });
    return std::make_shared<JavaInstance>(className, std::move(state));
}

}  // namespace detail

void AndroidInterop::RegisterClass(const std::string& className, std::shared_ptr<JavaClass> standIn) {
    if (!standIn) return;
    Registry& r = R();
    std::lock_guard lock(r.mu);
    r.classes[className] = std::move(standIn);
}

void AndroidInterop::UnregisterClass(const std::string& className) {
    if (className == kPlayerClass) return;  // the activity's holder stays
    Registry& r = R();
    std::lock_guard lock(r.mu);
    r.classes.erase(className);
}

std::shared_ptr<JavaClass> AndroidInterop::FindClass(const std::string& className) {
    return Lookup(className);
}

AndroidJavaObject AndroidInterop::currentActivity() {
    return AndroidJavaClass(kPlayerClass).GetStatic<AndroidJavaObject>(kCurrentActivityField);
}

void AndroidInterop::SetCurrentActivity(AndroidJavaObject activity) {
    Require(kPlayerClass)->SetStaticField(kCurrentActivityField, JavaValue(activity.instance()));
}

}  // namespace vessa
