#include "launcher/crypto/FileTransform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "launcher/crypto/AtomicFileWriter.h"
#include "launcher/crypto/OpenSslError.h"

namespace Game::Crypto {

namespace {

namespace fs = std::filesystem;

// Feeds `sink` the transformed bytes of a whole source; false with *error on the first failure.
using Sink = std::function<bool(ByteView, std::string*)>;

bool Flush(Bytes& pending, const Sink& sink, std::string* error) {
    if (pending.empty()) return true;
    bool ok = sink(pending, error);
    pending.clear();
    return ok;
}

bool TransformFile(const fs::path& input, StreamTransform& transform, const FileTransformOptions& options,
                   const Sink& sink, std::string* error) {
    const std::size_t chunkBytes = options.chunkBytes;
    std::error_code ec;
    if (!fs::is_regular_file(input, ec)) {
        SetError(error, "input is not a file: " + input.string());
        return false;
    }
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open " + input.string() + ": " + std::strerror(errno));
        return false;
    }
    Bytes chunk(std::max<std::size_t>(chunkBytes, 1));
    Bytes pending;
    bool ok = true;
    while (ok) {
        if (options.keepGoing && !options.keepGoing()) {
            SetError(error, "stopped reading " + input.string());
            ok = false;
            break;
        }
        ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            SetError(error, "read failed on " + input.string() + ": " + std::strerror(errno));
            ok = false;
            break;
        }
        if (got == 0) break;
        if (!transform.Update(ByteView(chunk.data(), static_cast<std::size_t>(got)), pending)) {
            SetError(error, transform.LastError());
            ok = false;
            break;
        }
        ok = Flush(pending, sink, error);
    }
    ::close(fd);
    if (!ok) return false;
    if (!transform.Finish(pending)) {
        SetError(error, transform.LastError());
        return false;
    }
    return Flush(pending, sink, error);
}

bool TransformBytes(ByteView input, StreamTransform& transform, const Sink& sink, std::string* error) {
    Bytes pending;
    if (!transform.Update(input, pending) || !transform.Finish(pending)) {
        SetError(error, transform.LastError());
        return false;
    }
    return Flush(pending, sink, error);
}

// Runs `produce` into an atomic writer for `output`; on failure applies the old-output policy.
bool IntoFile(const fs::path& output, const fs::path* input, const FileTransformOptions& options,
              std::string* error, const std::function<bool(const Sink&)>& produce) {
    AtomicFileWriter writer;
    bool ok = writer.Open(output, options.createOutputFolder, error);
    if (ok) {
        Sink sink = [&writer](ByteView bytes, std::string* why) { return writer.Write(bytes, why); };
        ok = produce(sink) && writer.Commit(error);
    }
    if (ok) return true;
    writer.Abandon();
    if (options.removeOldOutputOnFailure &&
        (input == nullptr || !FileTransform::IsSameFile(*input, output))) {
        std::error_code ec;
        if (!fs::is_directory(output, ec)) fs::remove(output, ec);
    }
    return false;
}

}  // namespace

bool FileTransform::FileToFile(const fs::path& input, const fs::path& output, StreamTransform& transform,
                               std::string* error, const FileTransformOptions& options) {
    return IntoFile(output, &input, options, error,
                    [&](const Sink& sink) { return TransformFile(input, transform, options, sink, error); });
}

bool FileTransform::BytesToFile(ByteView input, const fs::path& output, StreamTransform& transform,
                                std::string* error, const FileTransformOptions& options) {
    return IntoFile(output, nullptr, options, error,
                    [&](const Sink& sink) { return TransformBytes(input, transform, sink, error); });
}

std::optional<Bytes> FileTransform::FileToBytes(const fs::path& input, StreamTransform& transform,
                                                std::string* error, const FileTransformOptions& options) {
    Bytes out;
    Sink sink = [&out](ByteView bytes, std::string*) {
        out.insert(out.end(), bytes.begin(), bytes.end());
        return true;
    };
    if (!TransformFile(input, transform, options, sink, error)) return std::nullopt;
    return out;
}

bool FileTransform::IsSameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const fs::path ca = fs::canonical(a, ec);
    if (ec) return false;
    const fs::path cb = fs::canonical(b, ec);
    return !ec && ca == cb;
}

}  // namespace Game::Crypto
