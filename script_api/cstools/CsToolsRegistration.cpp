// Registration of the helper classes. Conversions the binding does not do by itself are done here:
// time stamps go to scripts as plain integers (they were 32-bit numbers before they became 64-bit),
// JSON values are the tables the JSON module decodes, a byte array to copy into is shared, the match
// accessors take the MatchCollection of Regex.Matches (registered with the text helpers), and a type
// is named as the object-id API names component types, but any engine type will do.
#include "script_api/cstools/CsToolsRegistration.h"

#include <map>

#include "lua/Binding.h"
#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"
#include "script_api/idpool/CsToolsScene.h"
#include "script_api/idpool/ScriptComponentType.h"

namespace Game::Vek {

namespace {

// The type argument of GetPropertyInfoArray: any value; what names no engine type (a class table of
// an engine class, or an engine or script type name) arrives as a null type with the reason.
struct FieldOwnerType {
    const vessa::TypeInfo* type = nullptr;
    std::string problem;
};

}  // namespace

}  // namespace Game::Vek

namespace lua {

template <>
struct Stack<Game::Vek::FieldOwnerType> {
    static constexpr const char* kName = "type";
    static bool Is(lua_State*, int) { return true; }
    static Game::Vek::FieldOwnerType Get(lua_State* L, int idx) {
        Game::Vek::FieldOwnerType arg;
        if (lua_isnoneornil(L, idx)) {
            arg.problem = Game::Vek::CsTools::kNullTypeText;
            return arg;
        }
        arg.type = Game::Vek::ScriptComponentType::ResolveEngineType(L, idx);
        if (!arg.type) {
            if (lua_type(L, idx) == LUA_TSTRING)
                arg.problem =
                    "Could not find an engine type named '" + std::string(lua_tostring(L, idx)) + "'.";
            else
                arg.problem = std::string("A ") + luaL_typename(L, idx) +
                              " names no engine type (a class table or a type name is expected).";
        }
        return arg;
    }
};

}  // namespace lua

namespace Game::Vek {

namespace {

using OptText = std::optional<std::string>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using Int = lua_Integer;  // pushed as a plain script integer, unlike int64_t (boxed)
using vessa::GameObject;
using vessa::Transform;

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
        .StaticMethod("GetMatchCollectionMatch",
                      [](const ScriptRegex::MatchCollection& matches, int index) {
                          return T::GetMatchCollectionMatch(matches.matches, index);
                      })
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
        .StaticMethod(
            "GetPropertyInfoArray",
            [](const FieldOwnerType& type) { return T::GetPropertyInfoArray(type.type, type.problem); })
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
    reg.Class<CsTools::FieldDescription>("System.Reflection.FieldInfo")
        .ReadOnlyField("Name", &CsTools::FieldDescription::name)
        .ReadOnlyField("DeclaringType", &CsTools::FieldDescription::declaringType);
}

void RegisterCsToolsScene(lua::Registry& reg) {
    using S = CsToolsScene;
    // The same script class as the text and time helpers: a second block of its members.
    reg.Class<CsTools>("Game.Vek.CsTools")
        .StaticMethod("AddChild", lua::Overload<GameObject*(GameObject*)>(&S::AddChild))
        .StaticMethod("AddChild", lua::Overload<GameObject*(GameObject*, GameObject*)>(&S::AddChild))
        .StaticMethod("SetParent", lua::Overload<void(GameObject*, GameObject*)>(&S::SetParent))
        .StaticMethod("SetParent", lua::Overload<void(Transform*, Transform*)>(&S::SetParent))
        .StaticMethod("SetLayer", &S::SetLayer);
}

}  // namespace

void RegisterScriptApiCsTools(lua::Registry& reg) {
    RegisterCsTools(reg);
    RegisterCsToolsScene(reg);
}

}  // namespace Game::Vek
