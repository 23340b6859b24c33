// AtomicFileWriter: writes a file through a temporary file in the target's own folder and renames it
// into place, so readers see either the old file or the complete new one, never a partial write. The
// target is resolved to its canonical path first, so writing to a symbolic link replaces the file it
// points to. Until Commit() succeeds the target is untouched; Abandon() (also run by the destructor)
// removes the temporary file. Internal to the crypto module (FileTransform uses it).
#pragma once

#include <filesystem>
#include <string>

#include "launcher/crypto/Bytes.h"

namespace Game::Crypto {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Abandon(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside `target`; with `createFolder` the target's folder is made first.
    bool Open(const std::filesystem::path& target, bool createFolder, std::string* error);
    bool Write(ByteView bytes, std::string* error);
    // Flushes to the storage device, closes and renames over the target.
    bool Commit(std::string* error);
    void Abandon();

    // The canonical target, valid after Open().
    const std::filesystem::path& Target() const { return target_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
};

}  // namespace Game::Crypto
