// Loads a shared library held in memory, without ever writing it to a file system: the bytes go
// into an anonymous memory file (memfd), which is sealed against change and then opened through its
// /proc/self/fd path. Binding is immediate, so a library needing a symbol the host lacks fails here,
// cleanly, instead of at its first call. The library's symbols stay out of the global scope, so two
// loaded libraries never bind to each other. Handles are never closed: code of a module may be
// running until the process ends (see docs/modules-code.md).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vessa {

class MemoryLibraryLoader {
public:
    // The dlopen handle, or null with the reason in `error`.
    static void* Open(std::span<const uint8_t> library, std::string* error);
};

}  // namespace vessa
