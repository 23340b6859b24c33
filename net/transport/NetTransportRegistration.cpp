// Script surface of the transport: the abstract client with its state enumerations and the wire
// settings as its static fields, the two concrete clients, the state codes and the address-family
// lookup. Handlers set by scripts are script functions behind the binding's delegate adapter, which
// tests its function for life before every call.
#include "net/transport/NetTransportRegistration.h"

#include "lua/Binding.h"
#include "net/bytes/WireSettings.h"
#include "net/transport/IPv6SupportMidleware.h"
#include "net/transport/TcpLuaSocket.h"
#include "net/transport/TcpSocketClient.h"
#include "net/transport/TcpThreadSocketClient.h"

namespace Game::Vek::net_registration {

namespace {

using S = TcpLuaSocket;

template <class T>
void AddSetting(lua::ClassBuilder<T>& cls, const char* name, std::atomic<int>* setting) {
    cls.StaticProperty(
        name, [setting] { return setting->load(); }, [setting](int v) { setting->store(v); });
}

void RegisterBase(lua::Registry& reg) {
    auto cls = reg.Class<S>("Game.Vek.TcpLuaSocket");
    cls.Property("strIp", &S::strIp)
        .Property("intPort", &S::intPort)
        .Property("intFailConnectCount", &S::intFailConnectCount)
        .Property("bConnected", &S::bConnected)
        .Property("connectState", &S::connectState)
        .Property("intConnectState", &S::intConnectState, &S::set_intConnectState)
        .Property("onMessage", &S::onMessage, &S::set_onMessage)
        .Property("onStateHandler", &S::onStateHandler, &S::set_onStateHandler)
        .Property("onConnected", &S::onConnected, &S::set_onConnected)
        .Method("SendConnect", &S::SendConnect, lua::Default(4))
        .Method("DoDisconnect", &S::DoDisconnect)
        .Method("Close", &S::Close)
        .Method("Update", &S::Update)
        .Method("SendMessage", &S::SendMessage)
        .Field("strSocketName", &S::strSocketName)
        .StaticMethod("SetConverIPv6", &S::SetConverIPv6)
        .StaticProperty("_converIPv6", [] { return WireSettings::_converIPv6.load(); });
    AddSetting(cls, "intRecvHeadLen", &WireSettings::intRecvHeadLen);
    AddSetting(cls, "intSendHeadLen", &WireSettings::intSendHeadLen);
    AddSetting(cls, "intCmdBytesLen", &WireSettings::intCmdBytesLen);
    AddSetting(cls, "intSendBytesLen", &WireSettings::intSendBytesLen);
    AddSetting(cls, "intStringMaxLen", &WireSettings::intStringMaxLen);
    AddSetting(cls, "intBytesDataMaxLen", &WireSettings::intBytesDataMaxLen);
    AddSetting(cls, "minReceivePerFrame", &WireSettings::minReceivePerFrame);
    AddSetting(cls, "maxReceivePerFrame", &WireSettings::maxReceivePerFrame);
    AddSetting(cls, "intThreadSleepTime", &WireSettings::intThreadSleepTime);

    reg.Enum<S::ConnectState>("Game.Vek.TcpLuaSocket.ConnectState")
        .Value("None", S::ConnectState::None)
        .Value("Connnecting", S::ConnectState::Connnecting)
        .Value("Connected", S::ConnectState::Connected)
        .Value("ConnectFail", S::ConnectState::ConnectFail)
        .Value("OffLine", S::ConnectState::OffLine)
        .Value("Disconnect", S::ConnectState::Disconnect);
    reg.Enum<S::DisType>("Game.Vek.TcpLuaSocket.DisType")
        .Value("Exception", S::DisType::Exception)
        .Value("Disconnect", S::DisType::Disconnect)
        .Value("Failed", S::DisType::Failed);
    reg.Class<Protocal>("Game.Vek.Protocal")
        .Constant("Connect", static_cast<int>(Protocal::Connect))
        .Constant("Exception", static_cast<int>(Protocal::Exception))
        .Constant("Disconnect", static_cast<int>(Protocal::Disconnect))
        .Constant("ConnectTimeOut", static_cast<int>(Protocal::ConnectTimeOut));
}

template <class C>
void AddClientMembers(lua::ClassBuilder<C> cls) {
    cls.Factory([] { return C::Create(); })
        .Factory([](std::string socketName) { return C::Create(std::move(socketName)); })
        .Property("socketId", [](const C& c) { return c.socketId(); })
        .Property("intAvailableBytes", [](const C& c) { return c.intAvailableBytes(); })
        .StaticMethod(
            "DeComPress",
            [](const lua::ByteArray& b) { return lua::ByteArray(TcpClientBase::DeComPress(b.shared())); })
        .StaticMethod("DeComPress", [](const lua::ByteArray& b, int start, int count) {
            return lua::ByteArray(TcpClientBase::DeComPress(b.shared(), start, count));
        });
}

void RegisterClients(lua::Registry& reg) {
    AddClientMembers(reg.Class<TcpSocketClient, S>("Game.Vek.TcpSocketClient"));
    auto threaded = reg.Class<TcpThreadSocketClient, S>("Game.Vek.TcpThreadSocketClient");
    AddClientMembers(threaded);
    threaded.Property("bValid", &TcpThreadSocketClient::bValid);
    reg.Class<IPv6SupportMidleware>("Game.Vek.IPv6SupportMidleware")
        .StaticMethod("GetIPv6", &IPv6SupportMidleware::GetIPv6)
        .StaticMethod("getIPType", [](const std::string& serverIp, const std::string& serverPorts) {
            std::string newServerIp;
            AddressFamily family = AddressFamily::InterNetwork;
            IPv6SupportMidleware::getIPType(serverIp, serverPorts, newServerIp, family);
            return std::make_tuple(newServerIp, static_cast<int>(family));
        });
}

}  // namespace

}  // namespace Game::Vek::net_registration

void RegisterNetTransport(lua::Registry& reg) {
    using namespace Game::Vek::net_registration;
    RegisterBase(reg);
    RegisterClients(reg);
}
