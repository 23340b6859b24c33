#include "script_runtime/Encoding.h"

#include <stdexcept>

#include "script_api/base/Utf16.h"
#include "script_api/text/TextEncoding.h"

namespace System::Text {

using Game::Vek::TextEncoding;
using Game::Vek::Utf16;

namespace {
std::shared_ptr<Encoding> Shared(std::shared_ptr<const TextEncoding> impl) {
    return std::make_shared<Encoding>(std::move(impl));
}
}  // namespace

std::shared_ptr<Encoding> Encoding::UTF8() {
    static const auto e = Shared(TextEncoding::Utf8(true));
    return e;
}

std::shared_ptr<Encoding> Encoding::ASCII() {
    static const auto e = Shared(TextEncoding::Ascii());
    return e;
}

std::shared_ptr<Encoding> Encoding::Unicode() {
    static const auto e = Shared(TextEncoding::Utf16(false));
    return e;
}

std::shared_ptr<Encoding> Encoding::BigEndianUnicode() {
    static const auto e = Shared(TextEncoding::Utf16(true));
    return e;
}

std::shared_ptr<Encoding> Encoding::UTF32() {
    static const auto e = Shared(TextEncoding::Utf32(false));
    return e;
}

std::shared_ptr<Encoding> Encoding::Default() {
    static const auto e = Shared(TextEncoding::Utf8(false));
    return e;
}

std::shared_ptr<Encoding> Encoding::GetEncoding(int codePage) {
    auto impl = TextEncoding::FromCodePage(codePage);
    if (!impl)
        throw std::invalid_argument("Encoding.GetEncoding: unknown code page " + std::to_string(codePage));
    return Shared(std::move(impl));
}

std::shared_ptr<Encoding> Encoding::GetEncoding(const std::string& name) {
    auto impl = TextEncoding::FromName(name);
    if (!impl) throw std::invalid_argument("Encoding.GetEncoding: unknown encoding '" + name + "'");
    return Shared(std::move(impl));
}

lua::ByteArray Encoding::GetBytes(const std::string& text) const {
    auto bytes = impl_->Encode(Utf16::FromUtf8(text));
    return lua::ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int Encoding::GetByteCount(const std::string& text) const {
    return static_cast<int>(impl_->ByteCount(Utf16::FromUtf8(text)));
}

std::string Encoding::GetString(std::span<const uint8_t> bytes) const {
    return Utf16::ToUtf8(impl_->Decode(TextEncoding::ByteView(bytes.data(), bytes.size())));
}

std::string Encoding::GetString(std::span<const uint8_t> bytes, int index, int count) const {
    if (index < 0 || count < 0 || static_cast<size_t>(index) + static_cast<size_t>(count) > bytes.size())
        throw std::out_of_range("Encoding.GetString: index and count must lie within the bytes");
    return GetString(bytes.subspan(static_cast<size_t>(index), static_cast<size_t>(count)));
}

lua::ByteArray Encoding::GetPreamble() const {
    const auto& p = impl_->Preamble();
    return lua::ByteArray(std::vector<uint8_t>(p.begin(), p.end()));
}

std::string Encoding::WebName() const {
    return impl_->Name();
}

}  // namespace System::Text
