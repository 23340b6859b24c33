// The system copy buffer of desktop builds: the text that a copy operation of the text-editing
// layer puts on the clipboard and a paste reads back. The headless engine has no clipboard of its
// own, so the desktop facade variant copies here. Thread-safe.
#pragma once

#include <string>

namespace Game::Vek {

class TextClipboard {
public:
    static std::string systemCopyBuffer();
    static void set_systemCopyBuffer(std::string text);
};

}  // namespace Game::Vek
