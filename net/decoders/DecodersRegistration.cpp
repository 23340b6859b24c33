// The dictionaries reach scripts as tables (copied, as every container of the binding) whose values
// are the live, shared ProtoInfo objects.
#include "net/decoders/DecodersRegistration.h"

#include <lua.hpp>

#include <utility>

#include "lua/Binding.h"
#include "net/decoders/LuaProtoData.h"
#include "net/decoders/LuaProtoDataOptimal.h"

void RegisterNetDecoders(lua::Registry& reg) {
    using namespace Game::Vek;
    auto types = reg.Class<ProtoByteDataType>("Game.Vek.ProtoByteDataType");
    const std::pair<const char*, uint8_t> codes[] = {
        {"tNone", ProtoByteDataType::tNone},         {"tBool", ProtoByteDataType::tBool},
        {"tInt8", ProtoByteDataType::tInt8},         {"tSInt8", ProtoByteDataType::tSInt8},
        {"tInt16", ProtoByteDataType::tInt16},       {"tSInt16", ProtoByteDataType::tSInt16},
        {"tInt32", ProtoByteDataType::tInt32},       {"tSInt32", ProtoByteDataType::tSInt32},
        {"tInt64", ProtoByteDataType::tInt64},       {"tSInt64", ProtoByteDataType::tSInt64},
        {"tString", ProtoByteDataType::tString},     {"tArray", ProtoByteDataType::tArray},
        {"tDouble", ProtoByteDataType::tDouble},     {"tSDouble", ProtoByteDataType::tSDouble},
        {"tStrInt64", ProtoByteDataType::tStrInt64}, {"tStrSInt64", ProtoByteDataType::tStrSInt64},
        {"tBytes", ProtoByteDataType::tBytes}};
    for (const auto& [name, code] : codes) types.Constant(name, static_cast<int>(code));
    reg.Class<extArrayEnum>("Game.Vek.extArrayEnum")
        .Constant("None", static_cast<int>(extArrayEnum::None))
        .Constant("Value", static_cast<int>(extArrayEnum::Value))
        .Constant("Proto", static_cast<int>(extArrayEnum::Proto));

    reg.Class<ProtoProperty>("Game.Vek.ProtoProperty")
        .Property("dataKey", [](const ProtoProperty& p) { return p.dataKey; })
        .Property("dataType", [](const ProtoProperty& p) { return static_cast<int>(p.dataType); })
        .Property("extArrayType", [](const ProtoProperty& p) { return static_cast<int>(p.extArrayType); })
        .Property("intArrayDataType",
                  [](const ProtoProperty& p) { return static_cast<int>(p.intArrayDataType); })
        .Property("strArrayDataType", [](const ProtoProperty& p) { return p.strArrayDataType; });
    reg.Class<ProtoInfo>("Game.Vek.ProtoInfo").Property("propertys", [](const ProtoInfo& i) {
        return i.propertys;
    });

    using P = LuaProtoData;
    reg.Class<P>("Game.Vek.LuaProtoData")
        .StaticProperty(
            "m_ParseProtoDic", [] { return P::m_ParseProtoDic; }, &P::ReplaceNameDic)
        .StaticProperty(
            "m_serverProto", [] { return P::m_serverProto; }, &P::ReplaceServerDic)
        .StaticProperty(
            "m_clientProto", [] { return P::m_clientProto; }, &P::ReplaceClientDic)
        .StaticField("editorCheckArray", &P::editorCheckArray)
        .StaticField("editorCheckArrayLength", &P::editorCheckArrayLength)
        .StaticMethod("SetProtoInfos", &P::SetProtoInfos)
        .StaticMethod("AddProtoInfo", &P::AddProtoInfo)
        .StaticMethod("RemoveProtoInfo", &P::RemoveProtoInfo)
        .StaticMethod("HasProtoInfo", &P::HasProtoInfo)
        .StaticMethod("RemoveAllProto", &P::RemoveAllProto)
        .StaticMethod("GetAllProtoDic", [] { return P::m_ParseProtoDic; })
        .StaticMethod("GetServerProtoDic", [] { return P::m_serverProto; })
        .StaticMethod("GetClientProtoDic", [] { return P::m_clientProto; })
        .StaticMethod("ParserProto", [](lua_State* L, uint32_t cmd, ByteBuffer& buff) {
            // Built on the calling script's own state, like the stack decoder.
            P::PushParserProto(L, cmd, buff);
            return lua::Pushed{1};
        });
    reg.Class<LuaProtoDataOptimal>("Game.Vek.LuaProtoDataOptimal")
        .Constructor<>()
        .RawStaticMethod("ParserProto", static_cast<int (*)(lua_State*)>(&LuaProtoDataOptimal::ParserProto));
}
