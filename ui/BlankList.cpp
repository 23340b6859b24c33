#include "ui/BlankList.h"

#include <algorithm>

#include "engine/ui/TextUtf.h"

BlankList::BlankList(std::vector<std::string> initial) : items_(std::move(initial)) {
    Refresh();
}

bool BlankList::IsEmptyCharString(const std::string& s) const {
    return std::find(items_.begin(), items_.end(), s) != items_.end();
}

void BlankList::AddEmptyString(const std::string& s) {
    if (IsEmptyCharString(s)) return;
    items_.push_back(s);
    Refresh();
}

void BlankList::RemoveEmptyString(const std::string& s) {
    auto it = std::find(items_.begin(), items_.end(), s);
    if (it == items_.end()) return;
    items_.erase(it);
    Refresh();
}

void BlankList::ClearEmptyString() {
    items_.clear();
    single_.clear();
}

bool BlankList::IsBlank(char16_t c) const {
    return single_.find(c) != std::u16string::npos;
}

void BlankList::Refresh() {
    single_.clear();
    for (const std::string& s : items_) {
        std::u16string u = vessa::utf::ToUtf16(s);
        if (u.size() == 1) single_.push_back(u[0]);
    }
}
