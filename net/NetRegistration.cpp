// RegisterNet, and the script surface of the connection manager, the send shortcuts, the schema
// registry and the decoders. The dictionaries reach scripts as tables (copied, as every container
// of the binding) whose values are the live, shared ProtoInfo objects.
#include "net/NetRegistration.h"

#include "lua/Binding.h"
#include "net/CacheProtoData.h"
#include "net/GameNetWork.h"
#include "net/LuaProtoData.h"
#include "net/LuaProtoDataOptimal.h"
#include "net/NetLuaInterface.h"
#include "net/NetRegistrationParts.h"
#include "net/SocketData.h"

namespace Game::Vek::net_registration {

namespace {

using G = GameNetWork;
using Buffer = std::shared_ptr<ByteBuffer>;

void RegisterRecords(lua::Registry& reg) {
    reg.Class<SocketData>("Game.Vek.SocketData")
        .Field("cmd", &SocketData::cmd)
        .Field("buffer", &SocketData::buffer)
        .Method("Release", &SocketData::Release);
    reg.Class<CacheProtoData>("Game.Vek.CacheProtoData")
        .Field("cmd", &CacheProtoData::cmd)
        .Field("buffer", &CacheProtoData::buffer)
        .Method("Clear", &CacheProtoData::Clear);
}

}  // namespace

void RegisterManager(lua::Registry& reg) {
    RegisterRecords(reg);
    // Write-only handlers read as nil.
    auto none = [](const G&) { return lua::FunctionHandle(); };
    reg.Class<G>("Game.Vek.GameNetWork")
        .StaticProperty("Instance", [] { return &G::Instance(); })
        .Property("gameSocket", [](const G& g) { return g.gameSocket(); })
        .Field("useThread", &G::useThread)
        .Field("bLoginGameSus", &G::bLoginGameSus)
        .Field("sendTickTime", &G::sendTickTime)
        .Field("sendPackageCount", &G::sendPackageCount)
        .Field("bUseLuaParser", &G::bUseLuaParser)
        .Field("parserTableWaitTime", &G::parserTableWaitTime)
        .Property("onLuaMessage", none, &G::set_onLuaMessage)
        .Property("onLuaTableMessage", none, &G::set_onLuaTableMessage)
        .Property("onLuaTcpStateHandler", none, &G::set_onLuaTcpStateHandler)
        .Method("ConnectGame", &G::ConnectGame, lua::Default(4))
        .Method("Disconnect", &G::Disconnect)
        .Method("CheckConnect", &G::CheckConnect)
        .Method("SendBuffer", lua::Overload<void(uint32_t, Buffer)>(&G::SendBuffer))
        .Method("SendBuffer", lua::Overload<void(uint32_t)>(&G::SendBuffer))
        .Method("SendSyncBuffer", lua::Overload<void(uint32_t, Buffer)>(&G::SendSyncBuffer))
        .Method("SendSyncBuffer", lua::Overload<void(uint32_t)>(&G::SendSyncBuffer))
        .Method("ClearMessageQueue", &G::ClearMessageQueue)
        .Method("ClearCacheSendPackage", &G::ClearCacheSendPackage)
        .Method("ClearLuaMessage", &G::ClearLuaMessage)
        .Method("Update", &G::Update);
    reg.Class<NetLuaInterface>("Game.Vek.NetLuaInterface")
        .StaticMethod("SendMessage", lua::Overload<void(uint16_t, Buffer)>(&NetLuaInterface::SendMessage))
        .StaticMethod("SendMessage", lua::Overload<void(uint16_t)>(&NetLuaInterface::SendMessage))
        .StaticMethod("SendSyncMessage",
                      lua::Overload<void(uint16_t, Buffer)>(&NetLuaInterface::SendSyncMessage))
        .StaticMethod("SendSyncMessage", lua::Overload<void(uint16_t)>(&NetLuaInterface::SendSyncMessage));
}

void RegisterSchemas(lua::Registry& reg) {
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

}  // namespace Game::Vek::net_registration

void RegisterNet(lua::Registry& reg) {
    using namespace Game::Vek::net_registration;
    RegisterBytes(reg);
    RegisterTransport(reg);
    RegisterManager(reg);
    RegisterSchemas(reg);
}
