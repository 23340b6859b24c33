#include "net/NetHostHooks.h"

#include "net/GameNetWork.h"
#include "net/LuaProtoDataOptimal.h"
#include "net/NetRegistration.h"
#include "script_runtime/CustomLuaBinder.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/MainAppHooks.h"

namespace Game::Vek {

void NetHostHooks::Install() {
    LuaRegistrationList::SetSlot("net", &RegisterNet);
    CustomLuaBinder::SetProtoParser(static_cast<lua_CFunction>(&LuaProtoDataOptimal::ParserProto));
    MainAppHooks::fixedStepUpdate = [](float curTime, float tick) {
        GameNetWork::Instance().Update(curTime, tick);
    };
}

void NetHostHooks::Remove() {
    LuaRegistrationList::SetSlot("net", nullptr);
    CustomLuaBinder::SetProtoParser(nullptr);
    MainAppHooks::fixedStepUpdate = nullptr;
}

}  // namespace Game::Vek
