#include "script_api/text/TextRegistration.h"

#include "lua/Binding.h"
#include "script_api/text/CryptTools.h"
#include "script_api/text/CsEncode.h"
#include "script_api/text/ScriptRegex.h"
#include "script_api/text/StringHelper.h"

namespace Game::Vek {

namespace {

using OptText = std::optional<std::string>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

void RegisterCsEncode(lua::Registry& reg) {
    using E = CsEncode;
    reg.Class<E>("Game.Vek.CsEncode")
        .Constructor<>()
        .Constructor<int>()
        .Constructor<std::string>()
        .Method("GetBytes", &E::GetBytes)
        .Method("GetString", [](const E& e, ByteView bytes) { return e.GetString(bytes); })
        .Method("GetString", [](const E& e, ByteView bytes, int index,
                                int count) { return e.GetString(bytes, index, count); })
        .Method("GetByteCount", &E::GetByteCount)
        .StaticMethod("Convert",
                      [](const E& src, const E& dst, ByteView bytes) { return E::Convert(src, dst, bytes); })
        .StaticMethod("Convert", [](const E& src, const E& dst, ByteView bytes, int index,
                                    int count) { return E::Convert(src, dst, bytes, index, count); })
        .StaticField("UTF8", &E::UTF8)
        .StaticField("UTF8NoBOM", &E::UTF8NoBOM)
        .StaticField("ASCII", &E::ASCII)
        .StaticField("Default", &E::Default)
        .StaticField("Unicode", &E::Unicode)
        .StaticField("UTF32", &E::UTF32)
        .StaticField("BigEndianUnicode", &E::BigEndianUnicode);
}

void RegisterStringHelper(lua::Registry& reg) {
    using S = StringHelper;
    using SV = std::string_view;
    reg.Class<S>("Game.Vek.StringHelper")
        .Constant("noBrekingSpace", static_cast<int>(S::noBrekingSpace))
        .Constant("halfSpace", static_cast<int>(S::halfSpace))
        .Constant("fullSpace", static_cast<int>(S::fullSpace))
        .StaticMethod("Length", &S::Length)
        .StaticMethod("CharInString", &S::CharInString)
        .StaticMethod("ToCharArray", &S::ToCharArray)
        .StaticMethod("Trim", [](SV s) { return S::Trim(s); })
        .StaticMethod("Trim", [](SV s, const OptText& chars) { return S::Trim(s, chars); })
        .StaticMethod("TrimStart", [](SV s) { return S::TrimStart(s); })
        .StaticMethod("TrimStart", [](SV s, const OptText& chars) { return S::TrimStart(s, chars); })
        .StaticMethod("TrimEnd", [](SV s) { return S::TrimEnd(s); })
        .StaticMethod("TrimEnd", [](SV s, const OptText& chars) { return S::TrimEnd(s, chars); })
        .StaticMethod("Split", [](SV s, SV chars) { return S::Split(s, chars); })
        .StaticMethod("Split", [](SV s, const std::vector<std::string>& seps) { return S::Split(s, seps); })
        .StaticMethod("Insert", &S::Insert)
        .StaticMethod("Remove", [](SV s, int index) { return S::Remove(s, index); })
        .StaticMethod("Remove", [](SV s, int index, int len) { return S::Remove(s, index, len); })
        .StaticMethod("Replace", [](SV s, SV from, SV to) { return S::Replace(s, from, to); })
        .StaticMethod("Replace", [](SV s, char16_t from, char16_t to) { return S::Replace(s, from, to); })
        .StaticMethod(
            "IndexOf", [](SV s, SV p, int start) { return S::IndexOf(s, p, start); }, lua::Default(0))
        .StaticMethod(
            "IndexOf", [](SV s, char16_t p, int start) { return S::IndexOf(s, p, start); }, lua::Default(0))
        .StaticMethod("LastIndexOf", [](SV s, SV p) { return S::LastIndexOf(s, p); })
        .StaticMethod("LastIndexOf", [](SV s, SV p, int start) { return S::LastIndexOf(s, p, start); })
        .StaticMethod("LastIndexOf", [](SV s, char16_t p) { return S::LastIndexOf(s, p); })
        .StaticMethod("LastIndexOf", [](SV s, char16_t p, int start) { return S::LastIndexOf(s, p, start); })
        .StaticMethod("StartsWith", &S::StartsWith)
        .StaticMethod("EndsWith", &S::EndsWith)
        .StaticMethod("SubString", [](SV s, int start) { return S::SubString(s, start); })
        .StaticMethod("SubString", [](SV s, int start, int len) { return S::SubString(s, start, len); })
        .StaticMethod("RegexSplit", &S::RegexSplit)
        .StaticMethod("RegexReplace", &S::RegexReplace)
        .StaticMethod("RegexMatch", &S::RegexMatch);
}

void RegisterCryptTools(lua::Registry& reg) {
    using C = CryptTools;
    reg.Class<C>("Game.Vek.CryptTools")
        .StaticMethod("XorString",
                      [](const OptText& source, const OptText& key) { return C::XorString(source, key); })
        .StaticMethod("XorString",
                      [](const lua::ByteArray& source, const OptText& key) {
                          std::optional<Bytes> bytes;
                          if (!source.IsNull()) bytes = source.bytes();
                          return C::XorString(bytes, key);
                      })
        .StaticMethod("Base64EncodeString", &C::Base64EncodeString)
        .StaticMethod("Base64DecodeString", &C::Base64DecodeString)
        .StaticMethod("GetUTF8Bytes", &C::GetUTF8Bytes)
        .StaticMethod("GetUTF8String", &C::GetUTF8String)
        .StaticMethod("BytesToBase64String", &C::BytesToBase64String)
        .StaticMethod("Base64StringToBytes", &C::Base64StringToBytes)
        .StaticMethod("DesEncodeString", &C::DesEncodeString)
        .StaticMethod("DesDecodeString", &C::DesDecodeString)
        .StaticMethod("DesEncodeBytes", &C::DesEncodeBytes)
        .StaticMethod("DesDecodeBytes", &C::DesDecodeBytes)
        .StaticMethod("PlatformEncryptStr", &C::PlatformEncryptStr)
        .StaticMethod("PlatformDecryptStr", &C::PlatformDecryptStr)
        .StaticMethod("AesCBCEncode_Bytes", &C::AesCBCEncode_Bytes)
        .StaticMethod("AesCBCDecode_Bytes", &C::AesCBCDecode_Bytes)
        .StaticMethod("AesCBCEncode_Base64", &C::AesCBCEncode_Base64)
        .StaticMethod("AesCBCDecode_Base64", &C::AesCBCDecode_Base64);
}

// The library's regular-expression classes, as far as scripts need them to produce the match lists
// that CsTools' match accessors read: Regex.Matches and the two value classes it gives.
void RegisterRegularExpressions(lua::Registry& reg) {
    using R = ScriptRegex;
    reg.Class<R::Match>("System.Text.RegularExpressions.Match")
        .ReadOnlyField("Index", &R::Match::index)
        .ReadOnlyField("Length", &R::Match::length)
        .ReadOnlyField("Value", &R::Match::value);
    reg.Class<R::MatchCollection>("System.Text.RegularExpressions.MatchCollection")
        .Property("Count", &R::MatchCollection::Count);
    reg.Class<R>("System.Text.RegularExpressions.Regex")
        .StaticMethod("Matches", [](std::string_view input, std::string_view pattern) {
            return R::MatchCollection{R::Matches(input, pattern)};
        });
}

}  // namespace

void RegisterScriptApiText(lua::Registry& reg) {
    RegisterCsEncode(reg);
    RegisterStringHelper(reg);
    RegisterCryptTools(reg);
    RegisterRegularExpressions(reg);
}

}  // namespace Game::Vek
