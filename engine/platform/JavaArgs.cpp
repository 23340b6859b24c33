#include "engine/platform/JavaArgs.h"

#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/AndroidJavaObject.h"

namespace vessa {

JavaArgs::JavaArgs(std::string className, std::string method, bool isStatic, std::vector<JavaValue> values,
                   std::string returnSignature)
    : className_(std::move(className)),
      method_(std::move(method)),
      isStatic_(isStatic),
      values_(std::move(values)),
      returnSignature_(std::move(returnSignature)) {}

std::string JavaArgs::Signature() const {
    return detail::MethodSignature(values_, returnSignature_);
}

void JavaArgs::NoMatch() const {
    throw AndroidJavaException::NoSuchMethod(className_, method_, Signature(), isStatic_);
}

const JavaValue& JavaArgs::At(size_t i) const {
    if (i >= values_.size()) NoMatch();
    return values_[i];
}

template <class T>
const T& JavaArgs::Get(size_t i) const {
    const T* p = At(i).GetIf<T>();
    if (!p) NoMatch();
    return *p;
}

bool JavaArgs::Bool(size_t i) const {
    return Get<bool>(i);
}
int32_t JavaArgs::Int(size_t i) const {
    return Get<int32_t>(i);
}
int64_t JavaArgs::Long(size_t i) const {
    return Get<int64_t>(i);
}
float JavaArgs::Float(size_t i) const {
    return Get<float>(i);
}
double JavaArgs::Double(size_t i) const {
    return Get<double>(i);
}

std::string JavaArgs::String(size_t i) const {
    return StringOrNull(i).value_or(std::string());
}

std::optional<std::string> JavaArgs::StringOrNull(size_t i) const {
    if (At(i).isNull()) return std::nullopt;
    return Get<std::string>(i);
}

std::vector<uint8_t> JavaArgs::Bytes(size_t i) const {
    if (At(i).isNull()) return {};
    return Get<std::vector<uint8_t>>(i);
}

std::vector<std::string> JavaArgs::Strings(size_t i) const {
    if (At(i).isNull()) return {};
    return Get<std::vector<std::string>>(i);
}

AndroidJavaObject JavaArgs::Object(size_t i) const {
    if (At(i).isNull()) return AndroidJavaObject();
    return AndroidJavaObject(Get<JavaValue::Object>(i));
}

void JavaArgs::ExpectCount(size_t n) const {
    if (values_.size() != n) NoMatch();
}

}  // namespace vessa
