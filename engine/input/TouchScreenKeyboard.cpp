#include "engine/input/TouchScreenKeyboard.h"

#include "engine/input/InputState.h"

namespace vessa {

namespace {
using detail::State;

// Cuts to `limit` characters (UTF-8 aware: never splits a sequence); 0 means no limit.
std::string Limit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars++ == limit) return s.substr(0, i);
    }
    return s;
}
}  // namespace

bool TouchScreenKeyboard::hideInput = false;

TouchScreenKeyboard* TouchScreenKeyboard::Open(const std::string& text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               const std::string& textPlaceholder, int characterLimit) {
    static TouchScreenKeyboard keyboard;
    keyboard.type_ = keyboardType;
    keyboard.multiline_ = multiline;
    keyboard.secure_ = secure;
    keyboard.placeholder_ = textPlaceholder;
    keyboard.characterLimit_ = characterLimit;
    auto& s = State();
    s.kbText = Limit(text, characterLimit);
    s.kbActive = true;
    s.kbStatus = static_cast<int>(Status::Visible);
    return &keyboard;
}

const std::string& TouchScreenKeyboard::text() const { return State().kbText; }
void TouchScreenKeyboard::set_text(const std::string& value) { State().kbText = Limit(value, characterLimit_); }
bool TouchScreenKeyboard::active() const { return State().kbActive; }

void TouchScreenKeyboard::set_active(bool value) {
    auto& s = State();
    if (s.kbActive == value) return;
    s.kbActive = value;
    s.kbStatus = static_cast<int>(value ? Status::Visible : Status::LostFocus);
}

TouchScreenKeyboard::Status TouchScreenKeyboard::status() const { return static_cast<Status>(State().kbStatus); }
bool TouchScreenKeyboard::visible() { return State().kbActive; }
Rect TouchScreenKeyboard::area() { return State().kbActive ? State().kbArea : Rect(); }

}  // namespace vessa
