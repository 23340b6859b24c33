// A Java class as its C++ stand-in plays it: static methods, instance methods, static fields and a
// constructor, each by name. Handlers return a JavaValue (null for void methods) and may throw
// AndroidJavaException to play a Java method that throws; any other exception reaches the caller
// as a java.lang.RuntimeException. Methods can be added at any time, so bridges written later
// extend a class registered earlier. Thread-safe: handlers run outside the class's lock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/JavaArgs.h"
#include "engine/platform/JavaValue.h"

namespace vessa {

class JavaClass {
public:
    using StaticMethod = std::function<JavaValue(const JavaArgs& args)>;
    using Method = std::function<JavaValue(JavaInstance& self, const JavaArgs& args)>;
    // Gives the new instance's state (may be null).
    using Constructor = std::function<std::shared_ptr<void>(const JavaArgs& args)>;

    // Adding a name again replaces the handler.
    void AddStaticMethod(std::string name, StaticMethod fn);
    void AddMethod(std::string name, Method fn);
    void SetStaticField(std::string name, JavaValue value);
    void SetConstructor(Constructor fn);
    bool RemoveMethod(std::string_view name);

    std::shared_ptr<const StaticMethod> FindStaticMethod(std::string_view name) const;
    std::shared_ptr<const Method> FindMethod(std::string_view name) const;
    std::optional<JavaValue> GetStaticField(std::string_view name) const;
    // False when the class has no such field (Java cannot add fields at run time).
    bool AssignStaticField(std::string_view name, JavaValue value);
    std::shared_ptr<const Constructor> constructor() const;

private:
    mutable std::mutex mu_;
    std::map<std::string, std::shared_ptr<const StaticMethod>, std::less<>> statics_;
    std::map<std::string, std::shared_ptr<const Method>, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    std::shared_ptr<const Constructor> ctor_;
};

}  // namespace vessa
