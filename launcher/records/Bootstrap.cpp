#include "launcher/records/Bootstrap.h"

#include <mutex>

#include "engine/platform/Application.h"

namespace {
struct State {
    std::mutex mu;
    std::string dataDir;
    std::string apkPath;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::string Bootstrap::use_data_dir(const std::string& _data_path, const std::string& _apk_path) {
    std::lock_guard lock(S().mu);
    S().dataDir = _data_path;
    S().apkPath = _apk_path;
    return S().dataDir;
}

std::string Bootstrap::get_arch_abi() {
#if defined(__aarch64__)
    return "arm64-v8a";
#elif defined(__arm__)
    return "armeabi-v7a";
#elif defined(__x86_64__)
    return "x86_64";
#else
    return "x86";
#endif
}

void Bootstrap::reboot_app() {
    vessa::Application::Quit(0);
}

std::string Bootstrap::dataDir() {
    std::lock_guard lock(S().mu);
    return S().dataDir;
}

std::string Bootstrap::apkPath() {
    std::lock_guard lock(S().mu);
    return S().apkPath;
}
