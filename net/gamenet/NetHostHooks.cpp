#include "net/gamenet/NetHostHooks.h"

#include "net/bytes/NetBytesRegistration.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/decoders/LuaProtoDataOptimal.h"
#include "net/gamenet/GameNetWork.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"
#include "script_runtime/CustomLuaBinder.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/MainAppHooks.h"

namespace Game::Vek {

void NetHostHooks::Install() {
    LuaRegistrationList::SetSlot("net.bytes", &RegisterNetBytes);
    LuaRegistrationList::SetSlot("net.transport", &RegisterNetTransport);
    LuaRegistrationList::SetSlot("net.decoders", &RegisterNetDecoders);
    LuaRegistrationList::SetSlot("net.gamenet", &RegisterNet);
    CustomLuaBinder::SetProtoParser(static_cast<lua_CFunction>(&LuaProtoDataOptimal::ParserProto));
    MainAppHooks::fixedStepUpdate = [](float curTime, float tick) {
        GameNetWork::Instance().Update(curTime, tick);
    };
}

void NetHostHooks::Remove() {
    for (const char* slot : {"net.bytes", "net.transport", "net.decoders", "net.gamenet"})
        LuaRegistrationList::SetSlot(slot, nullptr);
    CustomLuaBinder::SetProtoParser(nullptr);
    MainAppHooks::fixedStepUpdate = nullptr;
}

}  // namespace Game::Vek
