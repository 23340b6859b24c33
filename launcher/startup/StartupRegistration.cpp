#include "launcher/startup/StartupRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "launcher/startup/ApplicationStart.h"
#include "launcher/startup/IOSMiniGameStartUp.h"
#include "launcher/startup/TestHotCode.h"
#include "lua/Binding.h"

void RegisterStartupTypes() {
    vessa::TypeRegistry::Register<ApplicationStart>();
    vessa::TypeRegistry::Register<IOSMiniGameStartUp>();
    vessa::TypeRegistry::Register<TestHotCode>();
}

void RegisterStartup(lua::Registry& reg) {
    using A = ApplicationStart;
    // The review-window flag and the capture state stay out of reach of the scripts.
    reg.Class<ApplicationStart>("ApplicationStart")
        .StaticProperty("Instance", &A::Instance)
        .StaticMethod("StartExecptionListen", &A::StartExecptionListen)
        .StaticMethod("RemoveExecptionListen", &A::RemoveExecptionListen)
        .StaticMethod("MarkCSMainStart", &A::MarkCSMainStart)
        .Method("StartIOSMiniGame", &A::StartIOSMiniGame)
        .Property("isKelp", [](const A& a) { return a.isKelp(); })
        .Property("buglyId", [](const A& a) { return a.buglyId(); })
        .Property("uwaGo", [](const A& a) { return a.uwaGo(); })
        .Field("isCustomSetting", &A::isCustomSetting)
        .Field("intPackageType", &A::intPackageType)
        .Field("isUpdate", &A::isUpdate)
        .Field("isUseSDK", &A::isUseSDK)
        .Field("networkType", &A::networkType)
        .Field("netcdnType", &A::netcdnType)
        .Field("packResLv", &A::packResLv)
        .Field("packResDownLv", &A::packResDownLv)
        .Field("miniGameType", &A::miniGameType)
        .Field("createRoleType", &A::createRoleType);

    reg.Class<TestHotCode>("TestHotCode").Method("Test", &TestHotCode::Test);
}
