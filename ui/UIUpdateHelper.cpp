#include "ui/UIUpdateHelper.h"

#include <algorithm>

namespace {
vessa::Ref<UIUpdateHelper>& Live() {
    static auto* ref = new vessa::Ref<UIUpdateHelper>();  // no engine handle may run at exit
    return *ref;
}
}  // namespace

UIUpdateHelper::UpdateCall UIUpdateHelper::UpdateCall::Custom(const void* target, std::string key,
                                                              std::function<void()> fn) {
    UpdateCall call;
    call.target_ = target;
    call.method_ = std::move(key);
    if (fn) call.fn_ = std::make_shared<std::function<void()>>(std::move(fn));
    return call;
}

UIUpdateHelper* UIUpdateHelper::Instance() {
    return Live().Get();
}

void UIUpdateHelper::AddUpdateCall(const UpdateCall& call) {
    UIUpdateHelper* self = Instance();
    if (!self) return;
    for (const auto& e : self->list_)
        if (e->call == call) return;
    self->list_.push_back(std::make_shared<Entry>(Entry{call}));
}

void UIUpdateHelper::RemoveUpdateCall(const UpdateCall& call) {
    UIUpdateHelper* self = Instance();
    if (!self) return;
    for (size_t i = 0; i < self->list_.size(); ++i) {
        if (self->list_[i]->call == call) {
            self->Erase(i);
            return;
        }
    }
}

void UIUpdateHelper::Erase(size_t index) {
    list_[index]->removed = true;
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
}

void UIUpdateHelper::Awake() {
    Live() = this;
}

void UIUpdateHelper::OnDestroy() {
    for (auto& e : list_) e->removed = true;
    list_.clear();
    walk_.clear();
    if (Live().Get() == this) Live() = nullptr;
}

void UIUpdateHelper::Update() {
    walk_ = list_;  // the entries present when the walk begins
    for (size_t k = walk_.size(); k-- > 0;) {
        std::shared_ptr<Entry> e = walk_[k];
        if (e->removed) continue;
        if (e->call.empty()) {
            auto it = std::find(list_.begin(), list_.end(), e);
            if (it != list_.end()) Erase(static_cast<size_t>(it - list_.begin()));
            continue;
        }
        e->call();
    }
    walk_.clear();
}
