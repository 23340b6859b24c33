// fuzz_net_download_streams: the download handler's decoding streams over random bodies cut at random
// chunk boundaries. Whatever the boundaries, the result must equal the whole-buffer transform:
//  - the resource XOR (CustomDownloadHandler with XOR on, and XorStream) equals Xor::Apply of the whole
//    body with the key made from the key text;
//  - AES-ECB (CustomDownloadHandler with AES on, and AesStream both ways) equals the one-shot Aes form,
//    and a body the one-shot form refuses leaves no file behind;
//  - the MD5 the handler reports, the incremental Md5 and the threaded Md5Pipe equal Md5 of the whole.
//
// Input: byte 0 picks the mode and the Md5Pipe threshold, then a key-text length and text, a count of
// chunk sizes and the sizes, and the rest is the body.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Logger.h"
#include "launcher/crypto/Aes.h"
#include "launcher/crypto/AesStream.h"
#include "launcher/crypto/Md5.h"
#include "launcher/crypto/Xor.h"
#include "launcher/crypto/XorStream.h"
#include "launcher/resources/EorEncrypt.h"
#include "net/downloads/CustomDownloadHandler.h"
#include "net/downloads/Md5Pipe.h"
#include "fuzz/FuzzCheck.h"

namespace crypto = Game::Crypto;
namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    // Never destroyed: the exit handler below still needs it.
    static const fs::path& dir = *new fs::path([] {
        vessa::Logger::SetStderrEnabled(false);
        fs::path d = fs::temp_directory_path() / ("fuzz_download_streams." + std::to_string(getpid()));
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return d;
    }());
    return dir;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Cuts `body` into pieces of the given sizes (cycled; 0 counts as an empty chunk).
std::vector<crypto::ByteView> Cut(const crypto::Bytes& body, const std::vector<size_t>& sizes) {
    std::vector<crypto::ByteView> pieces;
    size_t at = 0, i = 0;
    while (at < body.size()) {
        size_t n = std::min(sizes[i++ % sizes.size()], body.size() - at);
        pieces.emplace_back(body.data() + at, n);
        at += n;
    }
    return pieces;
}

std::string Text(const crypto::Bytes& b) { return crypto::ToText(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Folder();
    if (size < 3) return 0;
    const uint8_t mode = data[0];
    size_t at = 1;
    size_t keyLen = std::min<size_t>(data[at++] % 48, size - at);
    std::string keyText(reinterpret_cast<const char*>(data + at), keyLen);
    at += keyLen;
    std::vector<size_t> sizes;
    if (at < size) {
        size_t count = data[at++] % 8 + 1;
        for (size_t i = 0; i < count && at < size; ++i) sizes.push_back(data[at++] % 70);
    }
    sizes.push_back(1);  // never a cut that makes no progress at all
    crypto::Bytes body(data + at, data + size);
    const auto pieces = Cut(body, sizes);

    // The incremental hashes.
    const std::string wholeMd5 = crypto::Md5::HexOf(crypto::ByteView(body));
    {
        crypto::Md5 md5;
        Game::Vek::Md5Pipe pipe((mode & 8) ? 0 : 1 << 20);  // 0: every body on the hashing thread
        for (auto p : pieces) {
            md5.Update(p);
            pipe.Update(p);
        }
        FUZZ_CHECK(md5.FinalHex() == wholeMd5);
        FUZZ_CHECK(pipe.FinalHex() == wholeMd5);
    }

    // The XOR stream with a raw key.
    {
        crypto::Bytes key(keyText.begin(), keyText.end());
        crypto::Bytes whole = body;
        crypto::Xor::Apply(whole, key);
        crypto::XorStream stream(key);
        crypto::Bytes chunked;
        for (auto p : pieces) FUZZ_CHECK(stream.Update(p, chunked));
        FUZZ_CHECK(stream.Finish(chunked));
        FUZZ_CHECK(chunked == whole);
        FUZZ_CHECK(stream.Offset() == body.size());
    }

    // AES streams against the one-shot form (a 16-byte key from the key text, zero-padded).
    {
        crypto::Bytes key(16, 0);
        for (size_t i = 0; i < keyText.size() && i < key.size(); ++i) key[i] = uint8_t(keyText[i]);
        auto enc = crypto::AesStream::Create(crypto::CipherDirection::Encrypt, crypto::AesMode::Ecb, key);
        FUZZ_CHECK(enc.has_value());
        crypto::Bytes cipher;
        for (auto p : pieces) FUZZ_CHECK(enc->Update(p, cipher));
        FUZZ_CHECK(enc->Finish(cipher));
        auto oneShot = crypto::Aes::EncryptEcb(key, body);
        FUZZ_CHECK(oneShot && *oneShot == cipher);

        // Decrypting garbage or the real ciphertext, cut the same way.
        const crypto::Bytes& input = (mode & 16) ? body : cipher;
        auto dec = crypto::AesStream::Create(crypto::CipherDirection::Decrypt, crypto::AesMode::Ecb, key);
        crypto::Bytes plain;
        bool ok = true;
        for (auto p : Cut(input, sizes)) ok = ok && dec->Update(p, plain);
        ok = ok && dec->Finish(plain);
        auto expected = crypto::Aes::DecryptEcb(key, input);
        FUZZ_CHECK(ok == expected.has_value());
        if (ok) FUZZ_CHECK(plain == *expected);
        if (!(mode & 16)) FUZZ_CHECK(ok && plain == body);
    }

    // The download handler itself, as the engine's web request feeds it.
    auto& cipher = Resource::EorEncrypt::Instance();
    cipher.ResetForTests();
    const fs::path target = dir / "bundle.ab";
    Game::Vek::CustomDownloadHandler h;
    crypto::Bytes fed = body;
    std::string expected;
    bool expectFile = true;
    switch (mode % 3) {
        case 0:  // plain
            expected = Text(body);
            break;
        case 1: {  // the resource XOR, key from the key text
            cipher.InitMd5Key(keyText);
            h.useXorDecodeBytes = true;
            crypto::Bytes whole = body;
            crypto::Xor::Apply(whole, crypto::AsBytes(crypto::Md5::HexOf(std::string_view(keyText))));
            expected = Text(whole);
            break;
        }
        default: {  // AES-ECB with the resource key of the key text
            auto key = crypto::Aes::ResourceKey(keyText);
            if (!key) return 0;  // no AES key for this text: Init refuses, nothing to compare
            h.useAesDecodeBytes = true;
            h.aesDecodeKey = keyText;
            if (!(mode & 16)) fed = *crypto::Aes::EncryptEcb(*key, body);
            auto plain = crypto::Aes::DecryptEcb(*key, fed);
            expectFile = plain.has_value();
            if (plain) expected = Text(*plain);
            break;
        }
    }
    FUZZ_CHECK(h.Init(target.string()));
    bool fedAll = true;
    for (auto p : Cut(fed, sizes)) {
        if (!h.ReceiveData(p.data(), p.size())) {
            fedAll = false;
            break;
        }
    }
    if (fedAll) h.CompleteContent();
    if (expectFile) {
        FUZZ_CHECK(fedAll);
        FUZZ_CHECK(fs::exists(target) && !fs::exists(h.tempPath()));
        FUZZ_CHECK(ReadFile(target) == expected);
        FUZZ_CHECK(h.md5() == crypto::Md5::HexOf(std::string_view(expected)));
        FUZZ_CHECK(h.receiveSize() == static_cast<int>(fed.size()));
    } else {
        FUZZ_CHECK(!fs::exists(target));  // a refused body never passes for the file
    }
    h.Clear();
    std::error_code ec;
    fs::remove(target, ec);
    fs::remove(h.tempPath(), ec);
    cipher.ResetForTests();
    return 0;
}
