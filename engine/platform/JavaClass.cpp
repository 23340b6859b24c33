#include "engine/platform/JavaClass.h"

namespace vessa {

void JavaClass::AddStaticMethod(std::string name, StaticMethod fn) {
    std::lock_guard lock(mu_);
    statics_[std::move(name)] = std::make_shared<const StaticMethod>(std::move(fn));
}

void JavaClass::AddMethod(std::string name, Method fn) {
    std::lock_guard lock(mu_);
    methods_[std::move(name)] = std::make_shared<const Method>(std::move(fn));
}

void JavaClass::SetStaticField(std::string name, JavaValue value) {
    std::lock_guard lock(mu_);
    fields_[std::move(name)] = std::move(value);
}

void JavaClass::SetConstructor(Constructor fn) {
    std::lock_guard lock(mu_);
    ctor_ = std::make_shared<const Constructor>(std::move(fn));
}

bool JavaClass::RemoveMethod(std::string_view name) {
    std::lock_guard lock(mu_);
    bool any = false;
    if (auto it = methods_.find(name); it != methods_.end()) methods_.erase(it), any = true;
    if (auto it = statics_.find(name); it != statics_.end()) statics_.erase(it), any = true;
    return any;
}

std::shared_ptr<const JavaClass::StaticMethod> JavaClass::FindStaticMethod(std::string_view name) const {
    std::lock_guard lock(mu_);
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : it->second;
}

std::shared_ptr<const JavaClass::Method> JavaClass::FindMethod(std::string_view name) const {
    std::lock_guard lock(mu_);
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : it->second;
}

std::optional<JavaValue> JavaClass::GetStaticField(std::string_view name) const {
    std::lock_guard lock(mu_);
    auto it = fields_.find(name);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
}

bool JavaClass::AssignStaticField(std::string_view name, JavaValue value) {
    std::lock_guard lock(mu_);
    auto it = fields_.find(name);
    if (it == fields_.end()) return false;
    it->second = std::move(value);
    return true;
}

std::shared_ptr<const JavaClass::Constructor> JavaClass::constructor() const {
    std::lock_guard lock(mu_);
    return ctor_;
}

}  // namespace vessa
