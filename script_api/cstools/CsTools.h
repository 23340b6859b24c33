// CsTools: the scripts' grab-bag of helpers the script language lacks or does slowly: time stamps and
// time texts (epoch startTime, 1970-01-01 00:00:00 on the local wall clock), MD5, JSON member access,
// regular expressions, byte arrays, zlib and Base64 wrappers, packaged-file reads, URL and HTML
// encoding, and a crash trigger for testing crash reports. Texts are UTF-8 here and counted in
// UTF-16 code units where a position or length is involved. Bad arguments, parse and range errors
// throw ScriptError; the JSON member helpers and GetPropertyInfoArray never throw. Time stamps are
// 64-bit, so they go on past 2038. Packaged files (paths under the engine's packaged-files path on
// Android) are read through a replaceable reader that the device bridge installs; until then plain
// file reads serve. Main thread (startTime and the reader are unguarded state).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/math/Vector2.h"
#include "launcher/crypto/Bytes.h"
#include "script_api/text/ScriptRegex.h"
#include "script_api/time/DateTime.h"

namespace Game::Vek {

class CsTools {
public:
    using Bytes = Game::Crypto::Bytes;
    using ByteView = Game::Crypto::ByteView;
    using Json = nlohmann::ordered_json;
    using Match = ScriptRegex::Match;
    using MatchList = std::vector<Match>;
    // A field as GetPropertyInfoArray describes it (System.Reflection.FieldInfo to scripts).
    struct FieldDescription {
        std::string name;
        std::string declaringType;  // the engine type name of the type that registered it
    };
    // Reads a packaged file whole; none when it cannot.
    using PackagedFileReader = std::function<std::optional<Bytes>(const std::string& filePath)>;

    static inline DateTime startTime = DateTime::UnixEpoch();

    // ---- time ----
    // Seconds from startTime to the local wall clock now, truncated.
    static std::int64_t NowTime();
    static double ConvertDateTimeInt(const DateTime& time);
    // timeStamp whole seconds (decimal text) after 1970-01-01, without zone adjustment.
    static DateTime GetTime(std::string_view timeStamp);
    // 0: the local time now; else startTime + value seconds.
    static DateTime GetTime(std::int64_t value);
    static std::string GetTimeStr(const DateTime& time, std::string_view format);
    static std::string GetNowTimeStr();
    // A duration text of a number of seconds.
    static std::string GetTimeStr(std::int64_t seconds, std::string_view format);
    static int Get_day_remain_second(const DateTime& time);

    // ---- text and data ----
    static int GetStrLength(std::string_view str);
    static std::string GetMD5(std::string_view str);
    static std::string GetBytesMD5(ByteView bytes);
    static std::vector<std::string> GetStrSplice(std::string_view str, std::string_view splitStr);
    static bool GetMatchResult(std::string_view pattern, std::string_view str);
    static std::optional<Match> GetMatchCollectionMatch(const MatchList& matches, int index);
    static int GetMatchIndex(const std::optional<Match>& match) { return match ? match->index : -1; }
    static int GetMatchLength(const std::optional<Match>& match) { return match ? match->length : -1; }
    static std::optional<std::string> GetMatchValue(const std::optional<Match>& match);
    // From start, `length` code units; none for a missing or empty text.
    static std::optional<std::string> GetSubString(const std::optional<std::string>& str, int start,
                                                   int length);
    static std::string UnicodeToString(std::string_view str);

    static std::string GetJsonData(const Json* jd, std::string_view key, std::string_view def = "0");
    static bool IsJsonProperyExist(const Json* jd, std::string_view key);
    static std::vector<std::pair<std::string, std::string>> JsonToStrDic(std::string_view jsonStr);
    // The text form of a JSON value: strings as they are, numbers as usual, True/False, and
    // kJsonObjectText / kJsonArrayText for the containers. JSON null gives none.
    static std::optional<std::string> JsonText(const Json& value);
    static constexpr std::string_view kJsonObjectText = "JSON object";
    static constexpr std::string_view kJsonArrayText = "JSON array";

    // The fields of an engine type, from the engine's field registry: the type's own, then those of
    // each base in turn, each type's in name order. A null type logs the error line
    // "Tools.GetPropertyInfoArray error: " followed by whyNone to the engine log and gives none.
    static std::optional<std::vector<FieldDescription>> GetPropertyInfoArray(
        const vessa::TypeInfo* type, std::string_view whyNone = kNullTypeText);
    static constexpr std::string_view kNullTypeText = "Value cannot be null. (Parameter 'type')";

    static vessa::Vector2 GetLineHeader(const vessa::Vector2& startP, const vessa::Vector2& endP);
    static vessa::Vector2 GetPositionToLine(const vessa::Vector2& point1, const vessa::Vector2& point2,
                                            float r);

    static Bytes NewBytes(int length);
    static std::optional<Bytes> CloneBytes(ByteView bytes);
    static Bytes CopyNewBytes(ByteView src, int srcIndex, int length);
    static void CopyBytesToBuffer(ByteView src, int srcIndex, Crypto::MutableByteView dest, int destIndex,
                                  int length);
    static Bytes StrToUTF8ByteArry(std::string_view str);
    static Bytes StringToBytes(std::string_view str) { return StrToUTF8ByteArry(str); }
    static std::string BytesToString(ByteView data);
    static std::string Base64Encode(ByteView bytes);
    static Bytes Base64Decode(std::string_view text);
    static std::optional<Bytes> ZlibEncode(ByteView bytes);
    static std::optional<Bytes> ZlibDecode(ByteView bytes);
    static std::optional<std::string> ZlibCompressString(std::string_view text);
    static std::optional<std::string> ZlibDecompressString(std::string_view text);
    static std::optional<std::string> ZlibBase64Encode(ByteView bytes);
    static std::optional<Bytes> ZlibBase64Decode(std::string_view text);

    // A packaged file through the reader (none when it fails), any other file from disk (a missing
    // one throws).
    static std::optional<Bytes> ReadAllBytes(const std::string& filePath);
    // Inflates a zlib file (or packaged file) into outPutPath through a temporary file, so a missing
    // or damaged source leaves an existing output as it was. A missing source throws; a failed
    // inflate gives false.
    static bool ZlibDecodeFile(const std::string& inputPath, const std::string& outPutPath);
    static void WritePngToBase64(const std::string& inputPath, const std::string& outputPath);
    static std::optional<Bytes> ReadPngFromBase64(const std::string& inputPath);

    static std::optional<std::string> UrlEncode(const std::optional<std::string>& str);
    static std::optional<std::string> UrlDecode(const std::optional<std::string>& str);
    static std::optional<std::string> HtmlEncode(const std::optional<std::string>& str);
    static std::optional<std::string> HtmlDecode(const std::optional<std::string>& str);
    static void WindowsUpdateExe(std::string_view zipPath) {}
    // Logs "TestForceCrash:<n>", then ends the process: 0 access violation, 1 fatal error, 2 abort,
    // 3 pure virtual call. Other numbers only log.
    static void TestForceCrash(int crashCategory);

    // The device bridge's packaged-file read (PhoneTools.ReadApkFileBytes); none restores the default.
    static void SetPackagedFileReader(PackagedFileReader reader);
    static std::optional<Bytes> ReadPackagedFile(const std::string& filePath);
};

}  // namespace Game::Vek
