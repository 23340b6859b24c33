// Shared fixture of the loader and base-UI tests: a frame-stepped Player, a device folder whose APK
// (or, for zip-build layouts, an unpacked folder of plain files) holds packaged copies made at test
// time with the packaging tool's library and enciphered by the resource cipher, the resource paths
// laid out by ResourcePath, and the loader component on a launcher object. Every launcher static is
// put back around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/player/Player.h"
#include "launcher/loader/EncryptLoadInfo.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDevice.h"

namespace loader_test {

using Bytes = std::vector<uint8_t>;

enum class Cipher { None, Xor, Aes };
const char* CipherName(Cipher c);

// A bundle holding one text asset per (name, text), made by the packaging tool's library. `padBytes`
// adds an incompressible raw asset of that size (for large fixtures).
Bytes MakeBundle(const std::vector<std::pair<std::string, std::string>>& texts, size_t padBytes = 0);
// A solid-colour PNG.
Bytes MakePng(int width, int height);
// The bytes as the packaged copy holds them under the current cipher (XOR, or AES keyed by the
// resource key text of resName).
Bytes Encipher(Bytes plain, const std::string& resName, const std::string& suffix);
// Turns the cipher on in the given mode (EorEncrypt), with fixed test keys.
void UseCipher(Cipher c);

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
inline Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Every launcher, loader and base-UI static back to a fresh process's state.
void ResetStatics();

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A packaged file relative to the packaged root ("Android/lua/luacore.assetbundle").
    void AddPackaged(const std::string& relative, Bytes bytes);
    // A packaged bundle copy of `resPath` + ".assetbundle", enciphered for `cipher`.
    void AddPackagedBundle(const std::string& resPath, const Bytes& plainBundle, Cipher cipher);
    // Mounts the device, lays out the paths with the cipher on in `cipher` mode, and creates the
    // loader component. With `plainRoot` the packaged root is a folder of plain files (as in zip
    // builds) read with the plain-file platform tools; otherwise it is the APK.
    void Start(Cipher cipher, bool plainRoot = false);

    std::shared_ptr<Resource::EncryptLoadInfo> Bundle(const std::string& resPath, int mode);
    // Steps frames until the request is done (10 s real-time deadline).
    bool StepUntilDone(const std::shared_ptr<Resource::EncryptLoadInfo>& info);
    void StepFrames(int n);

    std::string LocalCopy(const std::string& resPath) const;
    std::string DecodedCopy(const std::string& resPath) const;
    std::string UnpackedRoot() const { return device.folder() + "/unpacked/"; }

    vessa::test::TestDevice device;
    std::unique_ptr<vessa::Player> player;
    vessa::test::LogCapture log;
    Resource::EncryptLoadManager* loader = nullptr;
    std::vector<std::pair<std::string, Bytes>> packaged;
};

// The text of the asset "Lua/LuaCore" of a loaded bundle, or "" when there is none.
std::string CoreText(vessa::AssetBundle* bundle);
// Bundles still loaded (cancelled loads must leave none behind).
size_t LoadedBundleCount();

}  // namespace loader_test
