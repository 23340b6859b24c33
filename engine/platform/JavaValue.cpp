#include "engine/platform/JavaValue.h"

#include <algorithm>

#include "engine/platform/JavaInstance.h"

namespace vessa {

std::string JavaClassDescriptor(const std::string& className) {
    std::string s = className;
    std::replace(s.begin(), s.end(), '.', '/');
    return "L" + s + ";";
}

std::string JavaValue::Signature() const {
    struct V {
        std::string operator()(std::monostate) const { return "Ljava/lang/Object;"; }
        std::string operator()(bool) const { return "Z"; }
        std::string operator()(int32_t) const { return "I"; }
        std::string operator()(int64_t) const { return "J"; }
        std::string operator()(float) const { return "F"; }
        std::string operator()(double) const { return "D"; }
        std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
        std::string operator()(const std::vector<uint8_t>&) const { return "[B"; }
        std::string operator()(const std::vector<std::string>&) const { return "[Ljava/lang/String;"; }
        std::string operator()(const Object& o) const { return JavaClassDescriptor(o->className()); }
    };
    return std::visit(V{}, v_);
}

std::string JavaValue::ToString() const {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(double d) const { return std::to_string(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const std::vector<uint8_t>& b) const {
            return "byte[" + std::to_string(b.size()) + "]";
        }
        std::string operator()(const std::vector<std::string>& a) const {
            return "String[" + std::to_string(a.size()) + "]";
        }
        std::string operator()(const Object& o) const { return o->className() + "@object"; }
    };
    return std::visit(V{}, v_);
}

}  // namespace vessa
