#include "script_api/text/CsEncode.h"

#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"

namespace Game::Vek {

std::shared_ptr<CsEncode> CsEncode::UTF8 = std::make_shared<CsEncode>(TextEncoding::Utf8(true));
std::shared_ptr<CsEncode> CsEncode::UTF8NoBOM = std::make_shared<CsEncode>(TextEncoding::Utf8(false));
std::shared_ptr<CsEncode> CsEncode::ASCII = std::make_shared<CsEncode>(TextEncoding::Ascii());
std::shared_ptr<CsEncode> CsEncode::Default = std::make_shared<CsEncode>(TextEncoding::Utf8(false));
std::shared_ptr<CsEncode> CsEncode::Unicode = std::make_shared<CsEncode>(TextEncoding::Utf16(false));
std::shared_ptr<CsEncode> CsEncode::UTF32 = std::make_shared<CsEncode>(TextEncoding::Utf32(false));
std::shared_ptr<CsEncode> CsEncode::BigEndianUnicode = std::make_shared<CsEncode>(TextEncoding::Utf16(true));

CsEncode::CsEncode() : m_encode(TextEncoding::Utf8(true)) {}

CsEncode::CsEncode(int codePage) : m_encode(TextEncoding::FromCodePage(codePage)) {
    if (!m_encode) throw ScriptError("No data is available for encoding " + std::to_string(codePage) + ".");
}

CsEncode::CsEncode(std::string_view name) : m_encode(TextEncoding::FromName(name)) {
    if (!m_encode) throw ScriptError("'" + Utf16::Sanitize(name) + "' is not a supported encoding name.");
}

CsEncode::ByteView CsEncode::Range(ByteView bytes, int index, int count) {
    if (index < 0 || count < 0 || static_cast<std::size_t>(index) > bytes.size() ||
        static_cast<std::size_t>(count) > bytes.size() - static_cast<std::size_t>(index))
        throw ScriptError("Index and count must refer to a location within the buffer.");
    return bytes.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

std::optional<CsEncode::Bytes> CsEncode::GetBytes(std::string_view str) const {
    if (!m_encode) return std::nullopt;
    return m_encode->Encode(Utf16::FromUtf8(str));
}

std::optional<std::string> CsEncode::GetString(ByteView bytes) const {
    if (!m_encode) return std::nullopt;
    return Utf16::ToUtf8(m_encode->Decode(bytes));
}

std::optional<std::string> CsEncode::GetString(ByteView bytes, int index, int count) const {
    ByteView range = Range(bytes, index, count);
    return GetString(range);
}

int CsEncode::GetByteCount(std::string_view str) const {
    if (!m_encode) return 0;
    return static_cast<int>(m_encode->ByteCount(Utf16::FromUtf8(str)));
}

CsEncode::Bytes CsEncode::Convert(const CsEncode& src, const CsEncode& dst, ByteView bytes) {
    if (!src.m_encode || !dst.m_encode) throw ScriptError("Value cannot be null. (Parameter 'encoding')");
    return dst.m_encode->Encode(src.m_encode->Decode(bytes));
}

CsEncode::Bytes CsEncode::Convert(const CsEncode& src, const CsEncode& dst, ByteView bytes, int index,
                                  int count) {
    return Convert(src, dst, Range(bytes, index, count));
}

}  // namespace Game::Vek
