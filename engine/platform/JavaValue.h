// One value crossing the Android interop boundary: Java null, boolean, int, long, float, double,
// String, byte[], String[] or another Java object. Stand-ins receive their arguments as JavaValues
// and return one; the typed calls of AndroidJavaObject convert on both sides. Signature() gives
// the JNI type descriptor ("I", "Ljava/lang/String;", "[B"), used in Java-style error texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vessa {

class JavaInstance;

class JavaValue {
public:
    using Object = std::shared_ptr<JavaInstance>;
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 std::vector<uint8_t>, std::vector<std::string>, Object>;

    JavaValue() = default;  // null
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const char* v) : v_(std::string(v ? v : "")) {}
    JavaValue(std::vector<uint8_t> v) : v_(std::move(v)) {}
    JavaValue(std::vector<std::string> v) : v_(std::move(v)) {}
    JavaValue(Object v) {
        if (v) v_ = std::move(v);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    template <class T>
    const T* GetIf() const {
        return std::get_if<T>(&v_);
    }
    const Storage& storage() const { return v_; }

    // JNI type descriptor of the value; null is "Ljava/lang/Object;".
    std::string Signature() const;
    // Short text for logs: the value, or "null".
    std::string ToString() const;

private:
    Storage v_;
};

// Descriptor of a Java class name: "com.foo.Bar" -> "Lcom/foo/Bar;".
std::string JavaClassDescriptor(const std::string& className);

}  // namespace vessa
