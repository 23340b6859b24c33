#include "launcher/crypto/OpenSslError.h"

#include <openssl/err.h>

namespace Game::Crypto {

std::string OpenSslError::Take(std::string_view what) {
    std::string text(what);
    bool first = true;
    while (unsigned long code = ERR_get_error()) {
        const char* reason = ERR_reason_error_string(code);
        text += first ? ": " : "; ";
        first = false;
        if (reason != nullptr) {
            text += reason;
        } else {
            char buffer[256];
            ERR_error_string_n(code, buffer, sizeof(buffer));
            text += buffer;
        }
    }
    return text;
}

void OpenSslError::Clear() {
    ERR_clear_error();
}

}  // namespace Game::Crypto
