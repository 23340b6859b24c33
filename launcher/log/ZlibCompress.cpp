#include "launcher/log/ZlibCompress.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>

#include "engine/text/Utf8.h"
#include "launcher/crypto/Base64.h"

namespace Zlib {

namespace {

namespace fs = std::filesystem;

constexpr size_t kReadChunk = 2048;

enum class Outcome { Ok, BadData, Truncated, ReadFailed, WriteFailed, TooLarge };

// A read of up to n bytes; 0 is the end, none a read failure.
using Source = std::function<std::optional<size_t>(uint8_t*, size_t)>;
using Sink = std::function<bool(const uint8_t*, size_t)>;

// Feeds the whole source through one deflating or inflating zlib stream into the sink.
Outcome Run(bool compress, const Source& source, const Sink& sink, size_t maxOut) {
    z_stream zs{};
    int rc = compress ? deflateInit(&zs, Z_DEFAULT_COMPRESSION) : inflateInit(&zs);
    if (rc != Z_OK) return Outcome::BadData;
    struct End {
        z_stream& zs;
        bool compress;
        ~End() { compress ? deflateEnd(&zs) : inflateEnd(&zs); }
    } end{zs, compress};

    uint8_t in[kReadChunk];
    uint8_t out[16384];
    size_t total = 0;
    for (;;) {
        std::optional<size_t> got = source(in, sizeof in);
        if (!got) return Outcome::ReadFailed;
        bool last = *got == 0;
        if (last && !compress) return Outcome::Truncated;  // the source ended before the stream did
        zs.next_in = in;
        zs.avail_in = static_cast<uInt>(*got);
        for (;;) {
            zs.next_out = out;
            zs.avail_out = sizeof out;
            uInt inBefore = zs.avail_in;
            int r = compress ? deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH) : inflate(&zs, Z_NO_FLUSH);
            if (r == Z_STREAM_ERROR || r == Z_DATA_ERROR || r == Z_NEED_DICT || r == Z_MEM_ERROR)
                return Outcome::BadData;
            size_t have = sizeof out - zs.avail_out;
            if (have > maxOut - total) return Outcome::TooLarge;
            total += have;
            if (have && !sink(out, have)) return Outcome::WriteFailed;
            if (r == Z_STREAM_END) return Outcome::Ok;         // bytes after the stream's end are ignored
            if (zs.avail_out != 0 && zs.avail_in == 0) break;  // wants more input
            if (have == 0 && zs.avail_in == inBefore) return Outcome::BadData;  // no progress possible
        }
    }
}

Source ViewSource(Game::Crypto::ByteView bytes) {
    auto pos = std::make_shared<size_t>(0);
    return [bytes, pos](uint8_t* buf, size_t n) -> std::optional<size_t> {
        size_t take = std::min(n, bytes.size() - *pos);
        std::copy_n(bytes.data() + *pos, take, buf);
        *pos += take;
        return take;
    };
}

Source StreamSource(std::istream& in) {
    return [&in](uint8_t* buf, size_t n) -> std::optional<size_t> {
        if (!in.good()) return in.bad() ? std::nullopt : std::optional<size_t>(0);
        in.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
        if (in.bad()) return std::nullopt;
        return static_cast<size_t>(in.gcount());
    };
}

Sink BytesSink(Game::Crypto::Bytes& out) {
    return [&out](const uint8_t* p, size_t n) {
        out.insert(out.end(), p, p + n);
        return true;
    };
}

Sink StreamSink(std::ostream& out) {
    return [&out](const uint8_t* p, size_t n) {
        out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
        return static_cast<bool>(out);
    };
}

std::optional<Game::Crypto::Bytes> ToBytes(bool compress, Game::Crypto::ByteView bytes) {
    Game::Crypto::Bytes out;
    if (Run(compress, ViewSource(bytes), BytesSink(out), std::numeric_limits<size_t>::max()) != Outcome::Ok)
        return std::nullopt;
    return out;
}

std::optional<Game::Crypto::ByteView> Range(Game::Crypto::ByteView bytes, int64_t start, int64_t count) {
    if (start < 0 || count < 0 || static_cast<uint64_t>(start) > bytes.size() ||
        static_cast<uint64_t>(count) > bytes.size() - static_cast<uint64_t>(start))
        return std::nullopt;
    return bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(count));
}

std::unique_ptr<std::stringstream> ToStream(bool compress, std::istream& in) {
    auto out = std::make_unique<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    if (Run(compress, StreamSource(in), StreamSink(*out), std::numeric_limits<size_t>::max()) != Outcome::Ok)
        return nullptr;
    out->flush();
    out->seekg(0, std::ios::end);  // left at its end, as the writer left it
    return out;
}

// Whether two paths name the same file (a file form must not empty its own source).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    if (fs::exists(a, ec1) && fs::exists(b, ec2)) {
        std::error_code ec;
        bool same = fs::equivalent(a, b, ec);
        return ec ? true : same;
    }
    fs::path ca = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
    fs::path cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    return ec1 || ec2 ? a == b : ca == cb;
}

std::ofstream CreateTarget(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw ZlibCompress::Error("Could not create file: " + path);
    return out;
}

// Runs a file form into a created target; Truncated throws, the other failures give false.
bool IntoFile(bool compress, std::istream& in, std::ofstream& out, const std::string& sourceName) {
    Outcome o = Run(compress, StreamSource(in), StreamSink(out), std::numeric_limits<size_t>::max());
    out.flush();
    bool written = static_cast<bool>(out);
    out.close();
    if (o == Outcome::Truncated)
        throw ZlibCompress::Error("Compressed data ends inside its stream: " + sourceName);
    return o == Outcome::Ok && written;
}

bool FileForm(bool compress, const std::string& source, const std::string& target) {
    if (SameFile(source, target)) return false;
    std::ofstream out = CreateTarget(target);
    std::error_code ec;
    std::ifstream in;
    if (!fs::is_directory(source, ec)) in.open(source, std::ios::binary);
    if (!in.is_open()) throw ZlibCompress::Error("Could not open file: " + source);
    return IntoFile(compress, in, out, source);
}

}  // namespace

std::optional<ZlibCompress::Bytes> ZlibCompress::CompressBytes(ByteView bytes) {
    return ToBytes(true, bytes);
}

std::optional<ZlibCompress::Bytes> ZlibCompress::CompressBytes(ByteView bytes, int64_t start, int64_t count) {
    auto range = Range(bytes, start, count);
    return range ? ToBytes(true, *range) : std::nullopt;
}

std::optional<ZlibCompress::Bytes> ZlibCompress::DecompressBytes(ByteView bytes) {
    return ToBytes(false, bytes);
}

std::optional<ZlibCompress::Bytes> ZlibCompress::DecompressBytes(ByteView bytes, int64_t start,
                                                                 int64_t count) {
    auto range = Range(bytes, start, count);
    return range ? ToBytes(false, *range) : std::nullopt;
}

std::unique_ptr<std::stringstream> ZlibCompress::CompressStream(std::istream& stream) {
    return ToStream(true, stream);
}

std::unique_ptr<std::stringstream> ZlibCompress::DecompressStream(std::istream& stream) {
    return ToStream(false, stream);
}

std::optional<std::string> ZlibCompress::CompressString(std::string_view text) {
    auto packed = CompressBytes(Game::Crypto::AsBytes(text));
    if (!packed) return std::nullopt;
    return Game::Crypto::Base64::Encode(*packed);
}

std::optional<std::string> ZlibCompress::DecompressString(std::string_view text) {
    auto packed = Game::Crypto::Base64::DecodeIgnoringWhitespace(text);
    if (!packed) throw Error("The input is not a valid Base-64 string");
    auto plain = DecompressBytes(*packed);
    if (!plain) return std::nullopt;
    return vessa::Utf8::ReplaceInvalid(Game::Crypto::ToText(*plain));
}

bool ZlibCompress::CompressFile(const std::string& FileName, const std::string& CompressedFileName) {
    return FileForm(true, FileName, CompressedFileName);
}

bool ZlibCompress::DecompressFile(const std::string& CompressedFileName,
                                  const std::string& DecompressFileName) {
    return FileForm(false, CompressedFileName, DecompressFileName);
}

bool ZlibCompress::DecompressByteToFile(ByteView SourceByte, const std::string& DecompressFileName) {
    try {
        std::string copy(Game::Crypto::ToText(SourceByte));
        std::istringstream in(std::move(copy), std::ios::binary);
        return DecompressStreamToFile(in, DecompressFileName);
    } catch (const std::exception&) {
        return false;
    }
}

bool ZlibCompress::DecompressStreamToFile(std::istream& stmInput, const std::string& DecompressFileName) {
    struct CloseInput {
        std::istream& in;
        ~CloseInput() {
            if (auto* f = dynamic_cast<std::ifstream*>(&in)) f->close();
            in.setstate(std::ios::eofbit);
        }
    } close{stmInput};
    std::ofstream out = CreateTarget(DecompressFileName);
    return IntoFile(false, stmInput, out, "stream");
}

void ZlibCompress::CopyStream(std::istream& input, std::ostream& output) {
    char buf[kReadChunk];
    for (;;) {
        input.read(buf, sizeof buf);
        std::streamsize n = input.gcount();
        if (n <= 0) break;
        output.write(buf, n);
    }
    output.flush();
}

bool ZlibCompress::DecompressCapped(const uint8_t* data, size_t len, size_t maxOut, Bytes& out) {
    out.clear();
    if (!data && len) return false;
    Bytes result;
    Outcome o = Run(false, ViewSource(ByteView(data, len)), BytesSink(result), maxOut);
    if (o != Outcome::Ok) return false;
    out = std::move(result);
    return true;
}

}  // namespace Zlib
