// Resource::DesEncrypt: a DES string utility (CBC mode, PKCS7 padding). The key text, made on the
// first read of DesKey, is eight random lower-case letters; a key text's ASCII bytes serve as both
// the DES key and the initialisation vector. Encode gives the Base64 text of the enciphered UTF-8
// source, Decode reverses it. A missing key (none) gives the source back unchanged. A key that is not
// eight bytes, a text that is not Base64 or a wrong key (bad padding) gives none with an error line
// that never quotes the key. Nothing in the client calls it and scripts do not see it. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Resource {

class DesEncrypt {
public:
    static DesEncrypt& Instance();

    // The instance's key text, made on first read.
    const std::string& DesKey();
    std::optional<std::string> Encode(std::string_view source, const std::optional<std::string>& key) const;
    std::optional<std::string> Decode(std::string_view source, const std::optional<std::string>& key) const;

private:
    DesEncrypt() = default;
    std::optional<std::string> desKey_;
};

}  // namespace Resource
