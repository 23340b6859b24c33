// Registration of the helper classes. Conversions the binding does not do by itself are done here:
// time stamps go to scripts as plain integers (they were 32-bit numbers before they became 64-bit),
// JSON values are the tables the JSON module decodes, and a byte array to copy into is shared.
#include "script_api/ScriptApiHelpersRegistration.h"

#include <map>

#include "lua/Binding.h"
#include "script_api/CryptTools.h"
#include "script_api/CsEncode.h"
#include "script_api/CsTools.h"
#include "script_api/DateTime.h"
#include "script_api/FileTools.h"
#include "script_api/Int64Helper.h"
#include "script_api/ScriptError.h"
#include "script_api/ServerTimeTools.h"
#include "script_api/StringHelper.h"
#include "script_api/TimeTools.h"

namespace Game::Vek {

namespace {

using OptText = std::optional<std::string>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using Int = lua_Integer;  // pushed as a plain script integer, unlike int64_t (boxed)

// A member of a decoded JSON table as a JSON value; none when absent. Tables with a sequence part
// are arrays, other tables objects; anything that is no JSON scalar (the JSON module's null
// included) is JSON null.
std::optional<CsTools::Json> JsonMember(const lua::Value& jd, std::string_view key) {
    if (jd.type() != lua::Value::Type::Table) return std::nullopt;
    const lua::Value member = jd.AsTable().Get(std::string(key));
    switch (member.type()) {
        case lua::Value::Type::Nil:
            return std::nullopt;
        case lua::Value::Type::Boolean:
            return CsTools::Json(member.AsBool());
        case lua::Value::Type::Integer:
            return CsTools::Json(static_cast<std::int64_t>(member.AsInteger()));
        case lua::Value::Type::Number:
            return CsTools::Json(member.AsNumber());
        case lua::Value::Type::String:
            return CsTools::Json(member.AsString());
        case lua::Value::Type::Table:
            return member.AsTable().Length() > 0 ? CsTools::Json::array() : CsTools::Json::object();
        default:
            return CsTools::Json();
    }
}

std::string JsonData(const lua::Value& jd, std::string_view key, std::string_view def) {
    std::optional<CsTools::Json> member = JsonMember(jd, key);
    if (!member) return std::string(def);
    return CsTools::JsonText(*member).value_or(std::string(def));
}

void RegisterValueTypes(lua::Registry& reg) {
    reg.Class<DateTime>("Game.Vek.DateTime")
        .Property("Year", &DateTime::Year)
        .Property("Month", &DateTime::Month)
        .Property("Day", &DateTime::Day)
        .Property("Hour", &DateTime::Hour)
        .Property("Minute", &DateTime::Minute)
        .Property("Second", &DateTime::Second)
        .Property("Millisecond", &DateTime::Millisecond)
        .Property("Ticks", &DateTime::Ticks);
}

void RegisterCsTools(lua::Registry& reg) {
    using T = CsTools;
    reg.Class<T>("Game.Vek.CsTools")
        .StaticField("startTime", &T::startTime)
        .StaticMethod("NowTime", []() -> Int { return T::NowTime(); })
        .StaticMethod("ConvertDateTimeInt", &T::ConvertDateTimeInt)
        .StaticMethod("GetTime", [](std::string_view stamp) { return T::GetTime(stamp); })
        .StaticMethod("GetTime", [](Int value) { return T::GetTime(static_cast<std::int64_t>(value)); })
        .StaticMethod("GetTimeStr", [](const DateTime& t, std::string_view f) { return T::GetTimeStr(t, f); })
        .StaticMethod("GetTimeStr",
                      [](Int s, std::string_view f) { return T::GetTimeStr(std::int64_t{s}, f); })
        .StaticMethod("GetNowTimeStr", &T::GetNowTimeStr)
        .StaticMethod("Get_day_remain_second", &T::Get_day_remain_second)
        .StaticMethod("GetStrLength", &T::GetStrLength)
        .StaticMethod("GetMD5", &T::GetMD5)
        .StaticMethod("GetBytesMD5", &T::GetBytesMD5)
        .StaticMethod("GetStrSplice", &T::GetStrSplice)
        .StaticMethod("GetMatchResult", &T::GetMatchResult)
        .StaticMethod("GetMatchCollectionMatch", &T::GetMatchCollectionMatch)
        .StaticMethod("GetMatchIndex", &T::GetMatchIndex)
        .StaticMethod("GetMatchLength", &T::GetMatchLength)
        .StaticMethod("GetMatchValue", &T::GetMatchValue)
        .StaticMethod("GetSubString", &T::GetSubString)
        .StaticMethod("UnicodeToString", &T::UnicodeToString)
        .StaticMethod("GetJsonData",
                      [](const lua::Value& jd, std::string_view key) { return JsonData(jd, key, "0"); })
        .StaticMethod("GetJsonData", &JsonData)
        .StaticMethod(
            "IsJsonProperyExist",
            [](const lua::Value& jd, std::string_view key) { return JsonMember(jd, key).has_value(); })
        .StaticMethod("JsonToStrDic",
                      [](std::string_view text) {
                          auto pairs = T::JsonToStrDic(text);
                          return std::map<std::string, std::string>(pairs.begin(), pairs.end());
                      })
        .StaticMethod("GetLineHeader", &T::GetLineHeader)
        .StaticMethod("GetPositionToLine", &T::GetPositionToLine)
        .StaticMethod("NewBytes", &T::NewBytes)
        .StaticMethod("CloneBytes", &T::CloneBytes)
        .StaticMethod("CopyNewBytes", &T::CopyNewBytes)
        .StaticMethod("CopyBytesToBuffer",
                      [](ByteView src, int srcIndex, const lua::ByteArray& dest, int destIndex, int length) {
                          if (dest.IsNull()) throw ScriptError("Value cannot be null. (Parameter 'dest')");
                          T::CopyBytesToBuffer(src, srcIndex, dest.bytes(), destIndex, length);
                      })
        .StaticMethod("StrToUTF8ByteArry", &T::StrToUTF8ByteArry)
        .StaticMethod("StringToBytes", &T::StringToBytes)
        .StaticMethod("BytesToString", &T::BytesToString)
        .StaticMethod("Base64Encode", &T::Base64Encode)
        .StaticMethod("Base64Decode", &T::Base64Decode)
        .StaticMethod("ZlibEncode", &T::ZlibEncode)
        .StaticMethod("ZlibDecode", &T::ZlibDecode)
        .StaticMethod("ZlibCompressString", &T::ZlibCompressString)
        .StaticMethod("ZlibDecompressString", &T::ZlibDecompressString)
        .StaticMethod("ZlibBase64Encode", &T::ZlibBase64Encode)
        .StaticMethod("ZlibBase64Decode", &T::ZlibBase64Decode)
        .StaticMethod("ReadAllBytes", &T::ReadAllBytes)
        .StaticMethod("ZlibDecodeFile",
                      [](const std::string& in, const std::string& out) { T::ZlibDecodeFile(in, out); })
        .StaticMethod("WritePngToBase64", &T::WritePngToBase64)
        .StaticMethod("ReadPngFromBase64", &T::ReadPngFromBase64)
        .StaticMethod("UrlEncode", &T::UrlEncode)
        .StaticMethod("UrlDecode", &T::UrlDecode)
        .StaticMethod("HtmlEncode", &T::HtmlEncode)
        .StaticMethod("HtmlDecode", &T::HtmlDecode)
        .StaticMethod("WindowsUpdateExe", &T::WindowsUpdateExe)
        .StaticMethod("TestForceCrash", &T::TestForceCrash);
    reg.Class<CsTools::Match>("Game.Vek.CsTools.Match")
        .ReadOnlyField("Index", &CsTools::Match::index)
        .ReadOnlyField("Length", &CsTools::Match::length)
        .ReadOnlyField("Value", &CsTools::Match::value);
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

void RegisterInt64Helper(lua::Registry& reg) {
    using H = Int64Helper;
    reg.Class<H>("Game.Vek.Int64Helper")
        .StaticMethod("ConvertInt64ToDouble", &H::ConvertInt64ToDouble)
        .StaticMethod("ConvertUInt64ToDouble", &H::ConvertUInt64ToDouble)
        .StaticMethod("GetInt64Add", &H::GetInt64Add)
        .StaticMethod("GetUInt64Add", &H::GetUInt64Add)
        .StaticMethod("GetInt64Minus", &H::GetInt64Minus)
        .StaticMethod("GetUInt64Minus", &H::GetUInt64Minus)
        .StaticMethod("GetInt64Multi", &H::GetInt64Multi)
        .StaticMethod("GetUInt64Multi", &H::GetUInt64Multi)
        .StaticMethod("GetInt64Add2", &H::GetInt64Add2)
        .StaticMethod("GetUInt64Add2", &H::GetUInt64Add2)
        .StaticMethod("GetInt64Minus2", &H::GetInt64Minus2)
        .StaticMethod("GetUInt64Minus2", &H::GetUInt64Minus2)
        .StaticMethod("GetInt64Multi2", &H::GetInt64Multi2)
        .StaticMethod("GetUInt64Multi2", &H::GetUInt64Multi2)
        .StaticMethod("GetInt64Div", &H::GetInt64Div)
        .StaticMethod("GetUInt64Div", &H::GetUInt64Div)
        .StaticMethod("GetInt64Div2", &H::GetInt64Div2)
        .StaticMethod("GetUInt64Div2", &H::GetUInt64Div2)
        .StaticMethod("GetInt64Mod", &H::GetInt64Mod)
        .StaticMethod("GetUInt64Mod", &H::GetUInt64Mod)
        .StaticMethod("GetInt64Mod2", &H::GetInt64Mod2)
        .StaticMethod("GetUInt64Mod2", &H::GetUInt64Mod2)
        .StaticMethod("GetInt64Div01Value", &H::GetInt64Div01Value)
        .StaticMethod("GetUInt64Div01Value", &H::GetUInt64Div01Value)
        .StaticMethod("GetInt64Div01Value2", &H::GetInt64Div01Value2)
        .StaticMethod("GetUInt64Div01Value2", &H::GetUInt64Div01Value2)
        .StaticMethod("GetInt64Div01Value4", &H::GetInt64Div01Value4)
        .StaticMethod("GetUInt64Div01Value4", &H::GetUInt64Div01Value4)
        .StaticMethod("GetInt64DivValue2", &H::GetInt64DivValue2)
        .StaticMethod("GetUInt64DivValue2", &H::GetUInt64DivValue2)
        .StaticMethod("GetInt64DivValue4", &H::GetInt64DivValue4)
        .StaticMethod("GetUInt64DivValue4", &H::GetUInt64DivValue4);
}

void RegisterTimeTools(lua::Registry& reg) {
    using T = TimeTools;
    reg.Class<T>("Game.Vek.TimeTools")
        .StaticField("localZeroDate", &T::localZeroDate)
        .StaticField("utcZeroDate", &T::utcZeroDate)
        .StaticMethod("DateToTime", &T::DateToTime)
        .StaticMethod("DateToUtcDate", &T::DateToUtcDate)
        .StaticMethod("DateDisDays", &T::DateDisDays)
        .StaticMethod("DateDisSceonds", &T::DateDisSceonds)
        .StaticMethod("GetCurrentTimeStamp", &T::GetCurrentTimeStamp)
        .StaticMethod("GetCurrentTimeStampMillseconds", &T::GetCurrentTimeStampMillseconds);
    using S = ServerTimeTools;
    reg.Class<S>("Game.Vek.ServerTimeTools")
        .StaticField("m_appTimeBeforeLogin", &S::m_appTimeBeforeLogin)
        .StaticField("createRoleTime", &S::createRoleTime)
        .StaticField("serverTime", &S::serverTime)
        .StaticField("serverOpenTime", &S::serverOpenTime)
        .StaticField("serverUtcDisTime", &S::serverUtcDisTime)
        .StaticField("utcZeroTime", &S::utcZeroTime)
        .StaticField("serverZeroTime", &S::serverZeroTime)
        .StaticField("serverOpenDate", &S::serverOpenDate)
        .StaticField("serverOpenDateZeroTime", &S::serverOpenDateZeroTime)
        .StaticMethod("SetServerTime", &S::SetServerTime)
        .StaticMethod("GetServerTime", &S::GetServerTime)
        .StaticMethod("SetServerOpenTime", &S::SetServerOpenTime)
        .StaticMethod("GetServerOpenTime", &S::GetServerOpenTime)
        .StaticMethod("GetServerUtcDisTime", &S::GetServerUtcDisTime)
        .StaticMethod("GetServerDateTime", &S::GetServerDateTime)
        .StaticMethod("GetServerOpenDay", &S::GetServerOpenDay)
        .StaticMethod("GetServerDayStartTime", &S::GetServerDayStartTime)
        .StaticMethod("GetServerDayEndTime", &S::GetServerDayEndTime)
        .StaticMethod("MakeServerTime", &S::MakeServerTime)
        .StaticMethod("MakeServerTime2", &S::MakeServerTime2);
}

void RegisterFileTools(lua::Registry& reg) {
    using F = FileTools;
    using P = const std::string&;
    reg.Class<F>("Game.Vek.FileTools")
        .StaticProperty("Instance", [] { return &F::Instance(); })
        .StaticMethod("isDirectoryExists", &F::isDirectoryExists)
        .StaticMethod("createDirectory", &F::createDirectory)
        .StaticMethod("deleteDirectory", &F::deleteDirectory)
        .StaticMethod("tryDeleteDirectory", &F::tryDeleteDirectory)
        .StaticMethod("isFileExists", &F::isFileExists)
        .StaticMethod("getFileLength", &F::getFileLength)
        .StaticMethod("getFileLength64", &F::getFileLength64)
        .StaticMethod("deleteFile", &F::deleteFile)
        .StaticMethod("tryDeleteFile", &F::tryDeleteFile)
        .StaticMethod("getDirectoryFilesNum", &F::getDirectoryFilesNum)
        .StaticMethod("getDirectoryDirsNum", &F::getDirectoryDirsNum)
        .StaticMethod("getDirectoryFileNames", &F::getDirectoryFileNames)
        .StaticMethod("getDirectoryFileFullNames", &F::getDirectoryFileFullNames)
        .StaticMethod("getDirectories", &F::getDirectories)
        .StaticMethod("getDirectorieFiles", &F::getDirectorieFiles)
        .StaticMethod("saveFile", &F::saveFile)
        .StaticMethod("copyFile", &F::copyFile)
        .StaticMethod("copyDir", &F::copyDir)
        .StaticMethod("copyDirFiles", &F::copyDirFiles)
        .StaticMethod("moveFile", &F::moveFile)
        .StaticMethod("MoveFile", &F::MoveFile)
        .StaticMethod("CopyFile", &F::CopyFile)
        .StaticMethod("getFileMd5", &F::getFileMd5)
        .StaticMethod("getFileMd5_2", &F::getFileMd5_2)
        .StaticMethod("getBytesMD5", &F::getBytesMD5)
        .StaticMethod("ReadAllFileBytes", &F::ReadAllFileBytes)
        .StaticMethod("ReadAllFileBytes_2", &F::ReadAllFileBytes_2)
        .StaticMethod("WriteFileBytes", &F::WriteFileBytes)
        .StaticMethod("WriteFileBytes_2", &F::WriteFileBytes_2)
        .StaticMethod("ReadAllFileTexts", &F::ReadAllFileTexts)
        .StaticMethod("ReadAllFileTextsWithEncode", &F::ReadAllFileTextsWithEncode)
        .StaticMethod("WriteFileTexts", &F::WriteFileTexts)
        .StaticMethod("WriteFileTextsWithEncode", &F::WriteFileTextsWithEncode)
        .StaticMethod("LockFile", &F::LockFile)
        .StaticMethod("UnlockFile", [](const std::shared_ptr<F::FileLock>& lock) { F::UnlockFile(lock); })
        .StaticMethod("IsFileLock", [](P path) { return F::IsFileLock(path); });
    reg.Class<F::FileLock>("Game.Vek.FileTools.FileLock");
}

}  // namespace

void RegisterScriptApiHelpers(lua::Registry& reg) {
    RegisterValueTypes(reg);
    RegisterCsEncode(reg);
    RegisterCsTools(reg);
    RegisterStringHelper(reg);
    RegisterCryptTools(reg);
    RegisterInt64Helper(reg);
    RegisterTimeTools(reg);
    RegisterFileTools(reg);
}

}  // namespace Game::Vek
