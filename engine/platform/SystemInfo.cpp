#include "engine/platform/SystemInfo.h"

#include <mutex>

namespace vessa {

namespace {

struct State {
    std::mutex mu;
    SystemInfo::Values v;
};

State& S() {
    static State* s = new State();
    return *s;
}

template <class T>
T Get(T SystemInfo::Values::*field) {
    std::lock_guard lock(S().mu);
    return S().v.*field;
}

}  // namespace

int SystemInfo::processorCount() {
    return Get(&Values::processorCount);
}
std::string SystemInfo::processorType() {
    return Get(&Values::processorType);
}
int SystemInfo::processorFrequency() {
    return Get(&Values::processorFrequency);
}
int SystemInfo::systemMemorySize() {
    return Get(&Values::systemMemorySize);
}
int SystemInfo::graphicsMemorySize() {
    return Get(&Values::graphicsMemorySize);
}
std::string SystemInfo::graphicsDeviceName() {
    return Get(&Values::graphicsDeviceName);
}
std::string SystemInfo::graphicsDeviceVendor() {
    return Get(&Values::graphicsDeviceVendor);
}
std::string SystemInfo::graphicsDeviceVersion() {
    return Get(&Values::graphicsDeviceVersion);
}
int SystemInfo::graphicsShaderLevel() {
    return Get(&Values::graphicsShaderLevel);
}
int SystemInfo::maxTextureSize() {
    return Get(&Values::maxTextureSize);
}
bool SystemInfo::supportsInstancing() {
    return Get(&Values::supportsInstancing);
}
std::string SystemInfo::deviceModel() {
    return Get(&Values::deviceModel);
}
std::string SystemInfo::deviceName() {
    return Get(&Values::deviceName);
}
DeviceType SystemInfo::deviceType() {
    return Get(&Values::deviceType);
}
std::string SystemInfo::deviceUniqueIdentifier() {
    return Get(&Values::deviceUniqueIdentifier);
}
std::string SystemInfo::operatingSystem() {
    return Get(&Values::operatingSystem);
}

SystemInfo::Values SystemInfo::values() {
    std::lock_guard lock(S().mu);
    return S().v;
}

void SystemInfo::Configure(Values v) {
    std::lock_guard lock(S().mu);
    S().v = std::move(v);
}

}  // namespace vessa
