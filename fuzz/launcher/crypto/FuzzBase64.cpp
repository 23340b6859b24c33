// Strict and lenient Base64 decoding of arbitrary text: no crash, and whatever decodes must
// encode back to the same canonical text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/crypto/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = Game::Crypto::Base64::Decode(text)) {
        auto again = Game::Crypto::Base64::Decode(Game::Crypto::Base64::Encode(*bytes));
        if (!again || *again != *bytes) std::abort();
    }
    (void)Game::Crypto::Base64::DecodeIgnoringWhitespace(text);
    return 0;
}
