#include "net/downloads/CustomDownloadHandler.h"

#include <algorithm>
#include <limits>

#include <stdexcept>

#include "launcher/log/CustomLog.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "net/downloads/DownloadFiles.h"

namespace Game::Vek {

CustomDownloadHandler::~CustomDownloadHandler() {
    Clear();
}

int CustomDownloadHandler::receiveSize() const {
    return static_cast<int>(std::min<int64_t>(received_, std::numeric_limits<int>::max()));
}

void CustomDownloadHandler::Fail(const std::string& why) {
    CustomLog::LogerError("CustomDownloadHandler " + filePath_ + ": " + why);
}

bool CustomDownloadHandler::Init(const std::string& filePath) {
    Clear();
    md5_.clear();
    received_ = 0;
    filePath_ = DownloadFiles::Slashes(filePath);
    tempPath_ = filePath_ + "_tmpfile";
    if (DownloadFiles::IsRefused(filePath_)) {
        Fail("refused path");
        return false;
    }
    std::string why;
    if (!DownloadFiles::CreateDirectoryOf(filePath_, &why) || !DownloadFiles::Delete(filePath_, &why) ||
        !DownloadFiles::Delete(tempPath_, &why)) {
        Fail(why);
        return false;
    }
    if (useAesDecodeBytes) {
        try {
            AESEncryptScript::Rijndael engine = AESEncryptScript::CreateRijndael(aesDecodeKey);
            aes_ = Crypto::AesStream::Create(Crypto::CipherDirection::Decrypt, Crypto::AesMode::Ecb,
                                             engine.key, {}, &why);
        } catch (const std::invalid_argument& e) {
            why = e.what();
        }
        if (!aes_) {
            Fail("cannot create the AES decoder: " + why);
            return false;
        }
    } else {
        hash_.emplace();
    }
    file_ = std::fopen(tempPath_.c_str(), "wbe");
    if (!file_) {
        Fail("cannot create " + tempPath_);
        Clear();
        return false;
    }
    return true;
}

bool CustomDownloadHandler::WriteOut(const uint8_t* data, size_t length) {
    std::string why;
    if ((length > 0 && std::fwrite(data, 1, length, file_) != length) ||
        !DownloadFiles::Flush(file_, false, &why)) {
        Fail("cannot write " + tempPath_ + (why.empty() ? "" : ": " + why));
        Clear();
        return false;
    }
    return true;
}

bool CustomDownloadHandler::ReceiveData(const uint8_t* data, size_t length) {
    if (!file_) return false;
    if (aes_) {
        scratch_.clear();
        if (!aes_->Update(Crypto::ByteView(data, length), scratch_)) {
            Fail("AES decoding failed: " + aes_->LastError());
            Clear();
            return false;
        }
        if (!WriteOut(scratch_.data(), scratch_.size())) return false;
        received_ += static_cast<int64_t>(length);
        return file_ != nullptr;
    }
    const uint8_t* out = data;
    if (useXorDecodeBytes) {
        // The key runs on from the bytes before this chunk, so chunk boundaries never matter.
        scratch_.assign(data, data + length);
        Resource::EorEncrypt::Instance().EorBytes(scratch_, 0, static_cast<int64_t>(length), received_);
        out = scratch_.data();
    }
    if (!WriteOut(out, length)) return false;
    received_ += static_cast<int64_t>(length);
    if (hash_) hash_->Update(Crypto::ByteView(out, length));
    return file_ != nullptr;
}

void CustomDownloadHandler::CompleteContent() {
    if (!file_) return;
    std::string why;
    if (aes_) {
        scratch_.clear();
        if (!aes_->Finish(scratch_)) {
            // A wrong key or a cut body: nothing decoded may pass for the bundle.
            Fail("AES decoding failed: " + aes_->LastError());
            Clear();
            DownloadFiles::Delete(tempPath_, &why);
            return;
        }
        if (!WriteOut(scratch_.data(), scratch_.size())) return;
    }
    bool ok = DownloadFiles::Flush(file_, true, &why) && DownloadFiles::Close(file_, &why) &&
              DownloadFiles::Move(tempPath_, filePath_, &why);
    if (!ok) {
        Fail(why);
        Clear();
        return;
    }
    if (aes_) {
        aes_.reset();
        // The stream only saw ciphertext; the digest is of the decoded file on disk.
        if (auto hex = Crypto::Md5::HexOfFile(filePath_, &why))
            md5_ = *hex;
        else
            Fail("cannot read " + filePath_ + ": " + why);
    } else if (hash_) {
        md5_ = hash_->FinalHex();
        hash_.reset();
    }
}

void CustomDownloadHandler::Clear() {
    std::string ignored;
    DownloadFiles::Close(file_, &ignored);
    hash_.reset();
    aes_.reset();
}

}  // namespace Game::Vek
