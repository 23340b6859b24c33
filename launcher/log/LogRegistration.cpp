#include "launcher/log/LogRegistration.h"

#include "launcher/log/CustomLog.h"
#include "launcher/log/ZlibCompress.h"
#include "lua/Binding.h"

namespace {

using vessa::GameObject;
using vessa::Quaternion;
using vessa::Transform;
using vessa::Vector3;
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

void RegisterLog(lua::Registry& reg) {
    reg.Class<CustomLog>("CustomLog")
        .StaticProperty(
            "bEnableLog", [] { return CustomLog::bEnableLog.load(); },
            [](bool v) { CustomLog::bEnableLog = v; })
        .StaticProperty(
            "bEnableLuaDebugLog", [] { return CustomLog::bEnableLuaDebugLog.load(); },
            [](bool v) { CustomLog::bEnableLuaDebugLog = v; })
        .StaticProperty(
            "bLogNormal", [] { return CustomLog::bLogNormal.load(); },
            [](bool v) { CustomLog::bLogNormal = v; })
        .StaticProperty(
            "bLogError", [] { return CustomLog::bLogError.load(); }, [](bool v) { CustomLog::bLogError = v; })
        .StaticMethod("Init", &CustomLog::Init)
        .StaticMethod("Log", &CustomLog::Log)
        .StaticMethod("LogError", &CustomLog::LogError)
        .StaticMethod("Loger", &CustomLog::Loger)
        .StaticMethod("LogerError", &CustomLog::LogerError)
        .StaticMethod("EnableLogNormal", &CustomLog::EnableLogNormal)
        .StaticMethod("EnableLogError", &CustomLog::EnableLogError)
        .StaticMethod("EnableDebugLog", &CustomLog::EnableDebugLog)
        .StaticMethod("EnableDebuggerLog", &CustomLog::EnableDebuggerLog)
        .StaticMethod("FilterLog", &CustomLog::FilterLog)
        .StaticMethod("isNoDebugLog", &CustomLog::isNoDebugLog);
}

void RegisterZlib(lua::Registry& reg) {
    using Zlib::ZlibCompress;
    // Overloads by argument count: whole array, or array with start and count.
    reg.Class<ZlibCompress>("ZlibCompress")
        .StaticMethod("CompressBytes", [](ByteView b) { return ZlibCompress::CompressBytes(b); })
        .StaticMethod("CompressBytes",
                      [](ByteView b, int64_t start, int64_t count) {
                          return ZlibCompress::CompressBytes(b, start, count);
                      })
        .StaticMethod("DecompressBytes", [](ByteView b) { return ZlibCompress::DecompressBytes(b); })
        .StaticMethod("DecompressBytes",
                      [](ByteView b, int64_t start, int64_t count) {
                          return ZlibCompress::DecompressBytes(b, start, count);
                      })
        .StaticMethod("CompressString", [](std::string_view t) { return ZlibCompress::CompressString(t); })
        .StaticMethod("DecompressString",
                      [](std::string_view t) { return ZlibCompress::DecompressString(t); })
        .StaticMethod("CompressFile", &ZlibCompress::CompressFile)
        .StaticMethod("DecompressFile", &ZlibCompress::DecompressFile)
        .StaticMethod("DecompressByteToFile", [](ByteView b, const std::string& path) {
            return ZlibCompress::DecompressByteToFile(b, path);
        });
}

}  // namespace

void RegisterLauncherLog(lua::Registry& reg) {
    RegisterLog(reg);
    RegisterZlib(reg);
}
