// The arguments of one interop call as a stand-in sees them, with typed readers. On Java's side a
// method is found by name and signature, so a call whose argument types do not match what the
// stand-in reads fails the same way a JNI lookup would: the readers throw the NoSuchMethodError of
// the call's own signature. Null is accepted where Java allows it (String, arrays, objects).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace vessa {

class AndroidJavaObject;

class JavaArgs {
public:
    JavaArgs(std::string className, std::string method, bool isStatic, std::vector<JavaValue> values,
             std::string returnSignature);

    size_t size() const { return values_.size(); }
    const JavaValue& operator[](size_t i) const { return values_.at(i); }
    const std::vector<JavaValue>& values() const { return values_; }
    const std::string& className() const { return className_; }
    const std::string& method() const { return method_; }
    bool isStatic() const { return isStatic_; }
    // "(<argument descriptors>)<return descriptor>".
    std::string Signature() const;

    bool Bool(size_t i) const;
    int32_t Int(size_t i) const;
    int64_t Long(size_t i) const;
    float Float(size_t i) const;
    double Double(size_t i) const;
    // Null reads as the empty text; StringOrNull keeps the difference.
    std::string String(size_t i) const;
    std::optional<std::string> StringOrNull(size_t i) const;
    std::vector<uint8_t> Bytes(size_t i) const;
    std::vector<std::string> Strings(size_t i) const;
    AndroidJavaObject Object(size_t i) const;
    // Throws unless exactly `n` arguments were passed.
    void ExpectCount(size_t n) const;

    // The NoSuchMethodError this call gives when nothing matches its signature.
    [[noreturn]] void NoMatch() const;

private:
    const JavaValue& At(size_t i) const;
    template <class T>
    const T& Get(size_t i) const;

    std::string className_;
    std::string method_;
    bool isStatic_;
    std::vector<JavaValue> values_;
    std::string returnSignature_;
};

}  // namespace vessa
