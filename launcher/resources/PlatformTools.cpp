#include "launcher/resources/PlatformTools.h"

#include <mutex>

#include "launcher/resources/PlatformToolsAndroid.h"

namespace Game::Plugin {

namespace {

struct Holder {
    std::mutex mu;
    std::unique_ptr<PlatformTools> instance;
};

Holder& H() {
    static Holder* holder = new Holder();  // never destroyed: pool threads may still read packaged files
    return *holder;
}

}  // namespace

PlatformTools& PlatformTools::Instance() {
    std::lock_guard lock(H().mu);
    // This client is an Android build: it always makes the Android variant.
    if (!H().instance) H().instance = std::make_unique<PlatformToolsAndroid>();
    return *H().instance;
}

std::optional<Game::Crypto::Bytes> PlatformTools::ReadApkFileBytesChecked(
    const std::string& filePath, const std::function<bool()>& keepGoing) {
    if (keepGoing && !keepGoing()) return std::nullopt;
    return ReadApkFileBytes(filePath);
}

void PlatformTools::ResetForTests(std::unique_ptr<PlatformTools> instance) {
    std::lock_guard lock(H().mu);
    H().instance = std::move(instance);
}

}  // namespace Game::Plugin
