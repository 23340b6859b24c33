// Resource::EncryptLoadManager's decoded-copy housekeeping: the folder check at CheckIsEncrypt, the
// decode marks, the deletions (confined to the decoded-copy folder), the recoveries' use of them,
// and Instance's life.
#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "tests/launcher/loader/LoaderTestSupport.h"

namespace loader_test {
namespace {

namespace fs = std::filesystem;
using Resource::EncryptLoadManager;
using Resource::ResourcePath;
using Resource::ResourceRecord;
using vessa::PlayerPrefs;

class HousekeepingTest : public LoaderFixture {
protected:
    std::string Root() const { return ResourcePath::localRootPath + "DecodeStreamAsset/"; }
    void Mark() {
        ResourceRecord::SetRecord("decode_stream_asset_finish_lua", "1");
        ResourceRecord::SetRecord("other_key", "2");
        PlayerPrefs::SetInt(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish, 1);
    }
};

// Guards CheckIsEncrypt: the cipher's switch decides the flag; with it on, a missing decoded-copy
// folder is created and the decode marks (record entries and preference) are cleared.
TEST_F(HousekeepingTest, CheckIsEncryptCreatesFolderAndClearsMarks) {
    Start(Cipher::None);
    EXPECT_FALSE(loader->isEncrypt);
    EXPECT_FALSE(fs::exists(Root()));
    Mark();
    UseCipher(Cipher::Aes);
    loader->CheckIsEncrypt();
    EXPECT_TRUE(loader->isEncrypt);
    EXPECT_TRUE(fs::is_directory(Root()));
    EXPECT_FALSE(ResourceRecord::GetRecord("decode_stream_asset_finish_lua"));
    EXPECT_EQ(ResourceRecord::GetRecord("other_key"), "2");
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "Create Decode Stream Assets directory"));
}

// Guards the deletions: one copy, one folder (only when empty unless deleteAll), everything with the
// marks; IsDecodeStreamAssetsExist follows.
TEST_F(HousekeepingTest, DeletesCopiesFoldersAndAll) {
    Start(Cipher::Xor);
    WriteFile(Root() + "lua/luacore.assetbundle", ToBytes("x"));
    WriteFile(Root() + "ui/a.assetbundle", ToBytes("x"));
    auto info = Bundle("lua/luacore", 0);
    EXPECT_TRUE(EncryptLoadManager::IsDecodeStreamAssetsExist(*info));
    EncryptLoadManager::DeleteDecodeStreamAssetPath(std::string("lua/luacore"), std::string(".assetbundle"));
    EXPECT_FALSE(EncryptLoadManager::IsDecodeStreamAssetsExist(*info));

    EncryptLoadManager::DeleteDecodeStreamAssetDir("ui", false);  // not empty: refused, logged
    EXPECT_TRUE(fs::exists(Root() + "ui/a.assetbundle"));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "Delete Decode Stream Dir Error:"));
    EncryptLoadManager::DeleteDecodeStreamAssetDir("ui", true);
    EXPECT_FALSE(fs::exists(Root() + "ui"));
    EXPECT_TRUE(fs::exists(Root() + "lua"));

    Mark();
    EncryptLoadManager::DeleteDecodeStreamAssetAllDir();
    EXPECT_FALSE(fs::exists(Root()));
    EXPECT_FALSE(ResourceRecord::GetRecord("decode_stream_asset_finish_lua"));
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish));
}

// Guards the script-visible deletions against paths that leave the decoded-copy folder ("..",
// absolute-looking paths, links out of it): nothing outside is touched and an error line says why.
TEST_F(HousekeepingTest, DeletionsStayInsideTheFolder) {
    Start(Cipher::Xor);
    const std::string outside = ResourcePath::localRootPath + "keep/file.txt";
    WriteFile(outside, ToBytes("keep"));
    WriteFile(ResourcePath::localPath + "lua/luacore.assetbundle", ToBytes("download"));
    fs::create_directories(Root());
    fs::create_directory_symlink(ResourcePath::localRootPath + "keep", Root() + "link");

    EncryptLoadManager::DeleteDecodeStreamAssetDir("../keep", true);
    EncryptLoadManager::DeleteDecodeStreamAssetDir("../GameData", true);
    EncryptLoadManager::DeleteDecodeStreamAssetDir("a/../../keep", true);
    EncryptLoadManager::DeleteDecodeStreamAssetDir("link", true);  // leads out: refused
    EncryptLoadManager::DeleteDecodeStreamAssetPath(std::string("../keep/file"), std::string(".txt"));
    EncryptLoadManager::DeleteDecodeStreamAssetPath(std::string("../GameData/lua/luacore"),
                                                    std::string(".assetbundle"));
    EncryptLoadManager::DeleteDecodeStreamAssetPath(std::string("link/file"), std::string(".txt"));
    EXPECT_EQ(ReadFile(outside), ToBytes("keep"));
    EXPECT_TRUE(fs::exists(ResourcePath::localPath + "lua/luacore.assetbundle"));
    EXPECT_GE(log.Count(vessa::LogType::Error, "leaves the decoded-copy folder"), 5u);
    EXPECT_TRUE(fs::is_directory(Root()));
}

// Guards decoded copies of request paths that leave the folder: no decoded copy is written outside
// it, and the load goes on in memory.
TEST_F(HousekeepingTest, RequestPathOutOfTheFolderWritesNoCopy) {
    AddPackagedBundle("escape", MakeBundle({{"Lua/LuaCore", "return 42"}}), Cipher::Xor);
    Start(Cipher::Xor, true);
    loader->SetRuntimeDecodeSaveFile(true);
    auto info = Bundle("../escape", 1);  // packaged: <root>/Android/../escape.assetbundle
    WriteFile(ResourcePath::GetStreamPath("../escape"), ReadFile(ResourcePath::GetStreamPath("escape")));
    EXPECT_FALSE(loader->StartDecodeStreamEncryptAsset(*info));
    info->StartLoadAssetBundle_Sync();
    EXPECT_TRUE(info->isDone);
    EXPECT_TRUE(info->bytes);
    EXPECT_FALSE(fs::exists(ResourcePath::localRootPath + "escape.assetbundle"));
}

// Guards the recoveries' wiring: clear-core deletes the decoded copies of the core folders and files.
TEST_F(HousekeepingTest, ClearCoreDeletesDecodedCoreCopies) {
    Start(Cipher::Xor);
    WriteFile(Root() + "lua/luacore.assetbundle", ToBytes("x"));
    WriteFile(Root() + "version.txt", ToBytes("x"));
    WriteFile(Root() + "ui/main.assetbundle", ToBytes("x"));
    Resource::PluginsErrorHandle::DoClearCoreFiles("test");
    EXPECT_FALSE(fs::exists(Root() + "lua"));
    EXPECT_FALSE(fs::exists(Root() + "version.txt"));
    EXPECT_TRUE(fs::exists(Root() + "ui/main.assetbundle"));
    Resource::PluginsErrorHandle::DoClearAllDataFiles("test");
    EXPECT_FALSE(fs::exists(Root()));
}

// Guards Instance: set at creation, cleared when that component goes; a request started without a
// loader is an error line, not a crash.
TEST_F(HousekeepingTest, InstanceFollowsTheComponent) {
    Start(Cipher::None);
    EXPECT_EQ(EncryptLoadManager::Instance(), loader);
    vessa::Object::DestroyImmediate(loader->gameObject());
    EXPECT_EQ(EncryptLoadManager::Instance(), nullptr);
    auto info = Bundle("lua/luacore", 0);
    info->StartLoadAssetBundle();
    EXPECT_FALSE(info->isDone);
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "EncryptLoadManager.Instance is none"));
}

}  // namespace
}  // namespace loader_test
