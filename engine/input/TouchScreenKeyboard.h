// The phone's on-screen keyboard. Open shows it with a starting text; the user (InputInjector's
// Keyboard* calls) edits the text and closes it with Done, Cancel or by leaving it, which sets the
// status and hides it. There is one keyboard: Open while it is shown replaces its text and options.
#pragma once

#include <string>

#include "engine/math/Rect.h"

namespace vessa {

enum class TouchScreenKeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    Social = 8,
    Search = 9,
};

class TouchScreenKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    static TouchScreenKeyboard* Open(const std::string& text,
                                     TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType::Default,
                                     bool autocorrection = true, bool multiline = false, bool secure = false,
                                     bool alert = false, const std::string& textPlaceholder = {},
                                     int characterLimit = 0);

    const std::string& text() const;
    void set_text(const std::string& value);
    bool active() const;
    // Activating shows the keyboard again (status Visible); deactivating hides it (LostFocus).
    void set_active(bool value);
    Status status() const;
    int characterLimit() const { return characterLimit_; }
    void set_characterLimit(int n) { characterLimit_ = n; }
    TouchScreenKeyboardType type() const { return type_; }
    bool multiline() const { return multiline_; }
    bool secure() const { return secure_; }
    const std::string& placeholder() const { return placeholder_; }

    static bool isSupported() { return true; }
    // True while a keyboard is shown.
    static bool visible();
    // Screen area covered by the keyboard while it is visible; zero otherwise.
    static Rect area();
    static bool hideInput;

private:
    TouchScreenKeyboard() = default;
    int characterLimit_ = 0;
    TouchScreenKeyboardType type_ = TouchScreenKeyboardType::Default;
    bool multiline_ = false;
    bool secure_ = false;
    std::string placeholder_;
};

}  // namespace vessa
