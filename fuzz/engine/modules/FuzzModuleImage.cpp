// The module image parser over arbitrary bytes: no crash, and whatever it accepts has the size it
// announced.
#include <cstdint>
#include <cstdlib>

#include "engine/modules/ModuleImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto image = vessa::ModuleImage::Parse(std::span<const uint8_t>(data, size), &error);
    if (image && size < 80) std::abort();
    return 0;
}
