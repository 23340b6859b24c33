#include "script_runtime/ZlibStreamForms.h"

#include <array>
#include <istream>
#include <streambuf>

#include "launcher/log/ZlibCompress.h"
#include "lua/Binding.h"
#include "script_runtime/MemoryStream.h"

namespace {

using System::IO::Stream;

// A read-only std::streambuf over a script stream, 2048 bytes at a time. A failing read (a closed
// or write-only stream) ends the input with the failure remembered.
class StreamReadBuf : public std::streambuf {
public:
    explicit StreamReadBuf(Stream& s) : s_(s) {}
    bool failed() const { return failed_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        int n = 0;
        try {
            n = s_.ReadSome(std::span<uint8_t>(reinterpret_cast<uint8_t*>(buf_.data()), buf_.size()));
        } catch (...) {
            failed_ = true;
            n = 0;
        }
        if (n <= 0) return traits_type::eof();
        setg(buf_.data(), buf_.data(), buf_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    Stream& s_;
    std::array<char, 2048> buf_{};
    bool failed_ = false;
};

std::shared_ptr<Stream> ToMemory(bool compress, Stream& input) {
    StreamReadBuf buf(input);
    std::istream in(&buf);
    auto out = compress ? Zlib::ZlibCompress::CompressStream(in) : Zlib::ZlibCompress::DecompressStream(in);
    if (!out || buf.failed()) return nullptr;
    const std::string bytes = out->str();
    auto memory =
        std::make_shared<System::IO::MemoryStream>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    memory->Seek(0, Stream::End);
    return memory;
}

}  // namespace

std::shared_ptr<Stream> ZlibStreamForms::CompressStream(Stream& input) {
    return ToMemory(true, input);
}

std::shared_ptr<Stream> ZlibStreamForms::DecompressStream(Stream& input) {
    return ToMemory(false, input);
}

bool ZlibStreamForms::DecompressStreamToFile(Stream& input, const std::string& DecompressFileName) {
    struct CloseInput {
        Stream& s;
        ~CloseInput() {
            try {
                s.Close();
            } catch (...) {
            }
        }
    } close{input};
    StreamReadBuf buf(input);
    std::istream in(&buf);
    // A target that cannot be created throws ZlibCompress::Error, as the C++ form does (a script error).
    return Zlib::ZlibCompress::DecompressStreamToFile(in, DecompressFileName) && !buf.failed();
}

void ZlibStreamForms::Register(lua::Registry& reg) {
    reg.Function("ZlibCompress.CompressStream", [](Stream& s) { return CompressStream(s); })
        .Function("ZlibCompress.DecompressStream", [](Stream& s) { return DecompressStream(s); })
        .Function("ZlibCompress.DecompressStreamToFile",
                  [](Stream& s, const std::string& path) { return DecompressStreamToFile(s, path); });
}
