// CustomDownloadHandler: the streaming download handler the bundle jobs attach to the engine's web
// request. Init opens "<filePath>_tmpfile"; each chunk of the body is decoded as it arrives (the
// resource cipher's XOR, whose key runs on across chunks, or an AES-ECB decrypting stream that carries
// partial blocks between chunks), written and flushed; on completion the file goes to the storage
// device and is moved to filePath, and `md5` holds the lower-case hex MD5 of the decoded content.
// `receiveSize` counts the bytes received, before decoding. A failure (unwritable file, bad AES
// padding) stops the transfer or leaves no file at filePath, with an error line; key texts are never
// logged. Called by the engine on the main thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/io/DownloadHandler.h"
#include "launcher/crypto/AesStream.h"
#include "launcher/crypto/Bytes.h"
#include "launcher/crypto/Md5.h"
#include "net/downloads/Md5Pipe.h"

namespace Game::Vek {

class CustomDownloadHandler : public vessa::DownloadHandler {
public:
    bool useXorDecodeBytes = false;
    bool useAesDecodeBytes = false;
    std::string aesDecodeKey;

    CustomDownloadHandler() = default;
    ~CustomDownloadHandler() override;
    CustomDownloadHandler(const CustomDownloadHandler&) = delete;
    CustomDownloadHandler& operator=(const CustomDownloadHandler&) = delete;

    const std::string& md5() const { return md5_; }
    int receiveSize() const;

    // Prepares the temporary file (deleting filePath and an old temporary file first). False, with
    // an error line, when the path is refused or the file cannot be created: the transfer then stops.
    bool Init(const std::string& filePath);
    // Closes and drops the file, the cipher stream and the hash.
    void Clear();

    bool ReceiveData(const uint8_t* data, size_t length) override;
    void CompleteContent() override;

    const std::string& filePath() const { return filePath_; }
    const std::string& tempPath() const { return tempPath_; }

private:
    bool WriteOut(const uint8_t* data, size_t length);
    void Fail(const std::string& why);

    std::string filePath_, tempPath_;
    std::FILE* file_ = nullptr;
    std::optional<Crypto::AesStream> aes_;
    std::optional<Md5Pipe> hash_;
    Crypto::Bytes scratch_;  // the decoded chunk
    std::string md5_;
    int64_t received_ = 0;
};

}  // namespace Game::Vek
