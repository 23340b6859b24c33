#include "script_runtime/CustomLuaBinder.h"

#include <atomic>
#include <chrono>
#include <sstream>

#include "engine/input/TouchScreenKeyboard.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "script_runtime/Encoding.h"
#include "script_runtime/FileStream.h"
#include "script_runtime/Stream.h"
#include "script_runtime/ZlibStreamForms.h"

namespace {

std::atomic<lua_CFunction> gProtoParser{nullptr};

int ParserProtoEntry(lua_State* L) {
    lua_CFunction parser = gProtoParser.load();
    if (!parser) return luaL_error(L, "LuaProtoDataOptimal.ParserProto: the packet decoder is not available");
    return parser(L);
}

}  // namespace

void CustomLuaBinder::SetProtoParser(lua_CFunction parser) {
    gProtoParser.store(parser);
}

lua_CFunction CustomLuaBinder::protoParser() {
    return gProtoParser.load();
}

void CustomLuaBinder::Bind(lua::State& state) {
    const auto begin = std::chrono::steady_clock::now();
    lua::Registry reg(state);
    BindKeyboard(reg);
    reg.RawFunction("Game.Vek.LuaProtoDataOptimal.ParserProto", &ParserProtoEntry);
    BindEncoding(reg);
    BindBigInteger(reg);
    BindStreams(reg);
    std::ostringstream line;
    line << "Register custom lua type cost time: "
         << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    CustomLog::Loger(line.str());
}

void CustomLuaBinder::BindKeyboard(lua::Registry& reg) {
    using vessa::TouchScreenKeyboard;
    using vessa::TouchScreenKeyboardType;
    reg.Class<TouchScreenKeyboard>("VessaEngine.TouchScreenKeyboard")
        .StaticMethod(
            "Open", &TouchScreenKeyboard::Open,
            lua::Default(TouchScreenKeyboardType::Default, true, false, false, false, std::string(), 0))
        .Property("text", &TouchScreenKeyboard::text, &TouchScreenKeyboard::set_text)
        .Property("active", &TouchScreenKeyboard::active, &TouchScreenKeyboard::set_active)
        .Property("status", &TouchScreenKeyboard::status)
        .Property("characterLimit", &TouchScreenKeyboard::characterLimit,
                  &TouchScreenKeyboard::set_characterLimit)
        .Property("type", &TouchScreenKeyboard::type)
        .StaticProperty("isSupported", &TouchScreenKeyboard::isSupported)
        .StaticProperty("visible", &TouchScreenKeyboard::visible)
        .StaticProperty("area", &TouchScreenKeyboard::area)
        .StaticField("hideInput", &TouchScreenKeyboard::hideInput);
    using Status = TouchScreenKeyboard::Status;
    reg.Enum<Status>("VessaEngine.TouchScreenKeyboard.Status")
        .Value("Visible", Status::Visible)
        .Value("Done", Status::Done)
        .Value("Canceled", Status::Canceled)
        .Value("LostFocus", Status::LostFocus);
}

void CustomLuaBinder::BindEncoding(lua::Registry& reg) {
    using System::Text::Encoding;
    using Ptr = std::shared_ptr<Encoding>;
    using Bytes = std::span<const uint8_t>;
    reg.Class<Encoding>("System.Text.Encoding")
        .StaticProperty("UTF8", &Encoding::UTF8)
        .StaticProperty("ASCII", &Encoding::ASCII)
        .StaticProperty("Unicode", &Encoding::Unicode)
        .StaticProperty("BigEndianUnicode", &Encoding::BigEndianUnicode)
        .StaticProperty("UTF32", &Encoding::UTF32)
        .StaticProperty("Default", &Encoding::Default)
        .StaticMethod("GetEncoding", lua::Overload<Ptr(int)>(&Encoding::GetEncoding))
        .StaticMethod("GetEncoding", lua::Overload<Ptr(const std::string&)>(&Encoding::GetEncoding))
        .Method("GetBytes", &Encoding::GetBytes)
        .Method("GetByteCount", &Encoding::GetByteCount)
        .Method("GetString", [](const Encoding& e, Bytes b) { return e.GetString(b); })
        .Method("GetString",
                [](const Encoding& e, Bytes b, int index, int count) { return e.GetString(b, index, count); })
        .Method("GetPreamble", &Encoding::GetPreamble)
        .Property("WebName", &Encoding::WebName);
}

void CustomLuaBinder::BindStreams(lua::Registry& reg) {
    using System::IO::FileStream;
    using System::IO::Stream;
    reg.Class<Stream>("System.IO.Stream")
        .Property("CanRead", &Stream::CanRead)
        .Property("CanWrite", &Stream::CanWrite)
        .Property("CanSeek", &Stream::CanSeek)
        .Property("Length", &Stream::Length)
        .Property("Position", &Stream::Position, &Stream::SetPosition)
        .Method("Read", &Stream::Read)
        .Method("ReadByte", &Stream::ReadByte)
        .Method("Write", &Stream::Write)
        .Method("WriteByte", &Stream::WriteByte)
        .Method("Seek", &Stream::Seek)
        .Method("SetLength", &Stream::SetLength)
        .Method("Flush", &Stream::Flush)
        .Method("Close", &Stream::Close)
        .Method("Dispose", &Stream::Dispose);
    reg.Class<FileStream, Stream>("System.IO.FileStream")
        .Factory([](const std::string& path, int mode) { return std::make_shared<FileStream>(path, mode); })
        .Factory([](const std::string& path, int mode, int access) {
            return std::make_shared<FileStream>(path, mode, access);
        })
        .Property("Name", &FileStream::Name);
    ZlibStreamForms::Register(reg);
}
