#include "bridges/ZtSDKInterface_PCSDK.h"

#include "engine/platform/SystemInfo.h"

namespace Game::SDK {

ZtSDKInterface_PCSDK* ZtSDKInterface_PCSDK::Instance() {
    static ZtSDKInterface_PCSDK* m_instance = new ZtSDKInterface_PCSDK();  // outlives every VM
    return m_instance;
}

std::string ZtSDKInterface_PCSDK::GetUUID() {
    return m_uuid ? *m_uuid : vessa::SystemInfo::deviceUniqueIdentifier();
}

}  // namespace Game::SDK
