#include "engine/platform/AndroidJavaException.h"

#include "engine/platform/JavaValue.h"

namespace vessa {

namespace {
std::string Text(const std::string& cls, const std::string& msg) {
    return msg.empty() ? cls : cls + ": " + msg;
}
}  // namespace

AndroidJavaException::AndroidJavaException(std::string javaClass, std::string message)
    : std::runtime_error(Text(javaClass, message)),
      javaClass_(std::move(javaClass)),
      message_(std::move(message)) {}

AndroidJavaException AndroidJavaException::NoSuchMethod(const std::string& className,
                                                        const std::string& method,
                                                        const std::string& signature, bool isStatic) {
    return AndroidJavaException("java.lang.NoSuchMethodError",
                                std::string(isStatic ? "no static method" : "no method") + " with name='" +
                                    method + "' signature='" + signature + "' in class " +
                                    JavaClassDescriptor(className));
}

AndroidJavaException AndroidJavaException::NoSuchField(const std::string& className, const std::string& field,
                                                       const std::string& signature) {
    return AndroidJavaException("java.lang.NoSuchFieldError",
                                "no static field with name='" + field + "' signature='" + signature +
                                    "' in class " + JavaClassDescriptor(className));
}

AndroidJavaException AndroidJavaException::ClassNotFound(const std::string& className) {
    return AndroidJavaException("java.lang.ClassNotFoundException", className);
}

AndroidJavaException AndroidJavaException::NullObject(const std::string& method) {
    return AndroidJavaException("java.lang.NullPointerException",
                                "Attempt to invoke method '" + method + "' on a null object reference");
}

}  // namespace vessa
