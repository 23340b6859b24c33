// OpenSslError: turns the calling thread's OpenSSL error queue into one text and clears it, so that a
// failure's reason reaches the caller and no stale entry leaks into the next operation on this thread.
// Internal to the crypto module.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Game::Crypto {

class OpenSslError {
public:
    // `what` followed by the queued OpenSSL reasons (if any), e.g. "decryption failed: bad decrypt".
    static std::string Take(std::string_view what);
    // Drops whatever is queued, before an operation whose own failure we want to report alone.
    static void Clear();
};

// Stores `text` in *error when the caller asked for a reason.
inline void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace Game::Crypto
