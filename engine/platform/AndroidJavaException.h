// A Java exception surfacing through the interop layer. what() reads as Java's Throwable text,
// "<exception class>: <message>" (just the class when there is no message), so callers can log it
// as they would log the exception on a phone. Stand-ins throw it to play a failing Java method;
// the interop layer raises it for unknown classes, methods and fields and for type mismatches.
#pragma once

#include <stdexcept>
#include <string>

namespace vessa {

class AndroidJavaException : public std::runtime_error {
public:
    AndroidJavaException(std::string javaClass, std::string message);

    const std::string& javaClass() const { return javaClass_; }
    const std::string& javaMessage() const { return message_; }

    // "java.lang.NoSuchMethodError: no static method with name='X' signature='(I)V' in class Lcom/foo/Bar;"
    // (instance methods: "no method with name=...").
    static AndroidJavaException NoSuchMethod(const std::string& className, const std::string& method,
                                             const std::string& signature, bool isStatic);
    // "java.lang.NoSuchFieldError: no static field with name='x' signature='I' in class Lcom/foo/Bar;"
    static AndroidJavaException NoSuchField(const std::string& className, const std::string& field,
                                            const std::string& signature);
    // "java.lang.ClassNotFoundException: com.foo.Bar"
    static AndroidJavaException ClassNotFound(const std::string& className);
    // "java.lang.NullPointerException: Attempt to invoke method 'X' on a null object reference"
    static AndroidJavaException NullObject(const std::string& method);

private:
    std::string javaClass_;
    std::string message_;
};

}  // namespace vessa
