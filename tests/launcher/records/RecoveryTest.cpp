// The recoveries (marks for the next start, clear-core, clear-all) against a fixture data tree.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "launcher/records/Bootstrap.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/settings/PluginNameDefine.h"
#include "tests/launcher/records/FoundationSupport.h"

using launcher_test::LogCapture;
using launcher_test::ReadText;
using launcher_test::WriteText;
using Resource::PluginsErrorHandle;
using Resource::ResourceRecord;
using vessa::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

class RecoveryTest : public launcher_test::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        for (const char* f : {"nodep/updateres/u1.bin", "nodep/updateres/sub/u2.bin", "lua/a.lua",
                              "lua/sub/b.lua", "code/code.assetbundle", "assetbundlemanifest.assetbundle",
                              "version.txt", "assetlist.assetbundle", "other.bin"})
            WriteText(dataDir() + f, f);
        WriteText(loadErrorLog(), "history\n");
        ResourceRecord::Init();
        for (const char* k : {"nodep/updateres/u1.bin", "lua/a.lua", "lua/sub/b.lua", "code/code.assetbundle",
                              "assetbundlemanifest.assetbundle", "version.txt", "general"})
            ResourceRecord::SetRecord(k, "1");
        ASSERT_TRUE(ResourceRecord::SaveRecordToDisk());
        for (std::string_view k : PluginNameDefine::All()) PlayerPrefs::SetString(k, "v");
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipSetting_Flag, 3);
        PlayerPrefs::SetInt(PluginNameDefine::IOS_UnZipBundles_Flag, 4);
        PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag, "md5");
        PlayerPrefs::SetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag, "rec");
        PlayerPrefs::Save();
        PluginsErrorHandle::SetDecodedCopies({
            [this](const std::string& d, bool all) { decoded.push_back("dir:" + d + (all ? ":all" : "")); },
            [this](const std::string& p, const std::string& s) { decoded.push_back("path:" + p + s); },
            [this] { decoded.push_back("all"); },
        });
    }
    void TearDown() override {
        PluginsErrorHandle::SetDecodedCopies({});
        DeviceFixture::TearDown();
    }
    // The preferences as the next start sees them.
    void ReopenPrefs() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.json"));
    }
    bool Exists(const std::string& rel) const { return fs::exists(dataDir() + rel); }
    std::vector<std::string> decoded;
};

// Guards the marks: they delete the two keys, set their own restart flag on disk, reset the
// bootstrap library on Android only, and add one note per call.
TEST_F(RecoveryTest, Marks) {
    struct Case {
        void (*mark)(std::string_view);
        std::string_view flag, other;
        const char* note;
    } cases[] = {
        {PluginsErrorHandle::MarkClearCoreFiles, PluginNameDefine::Restart_Delete_Core_Files,
         PluginNameDefine::Restart_Delete_All_Files, "====MarkClearCoreFiles====\nwhy"},
        {PluginsErrorHandle::MarkClearAllFilesOnRestart, PluginNameDefine::Restart_Delete_All_Files,
         PluginNameDefine::Restart_Delete_Core_Files, "====MarkClearAllFilesOnRestart====\nwhy"},
    };
    for (const Case& c : cases) {
        for (auto platform : {vessa::RuntimePlatform::Android, vessa::RuntimePlatform::LinuxPlayer}) {
            SCOPED_TRACE(std::string(c.flag) + " " + vessa::RuntimePlatformName(platform));
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetString(PluginNameDefine::Bootstrap_Dll_Version, "3");
            PlayerPrefs::SetInt(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish, 1);
            PlayerPrefs::Save();
            vessa::Application::set_platform(platform);
            Bootstrap::use_data_dir("/some/data", "/some.apk");
            WriteText(loadErrorLog(), "");
            LogCapture log;
            c.mark("why");
            c.mark("why");
            ReopenPrefs();
            EXPECT_EQ(PlayerPrefs::GetInt(c.flag), 1);
            EXPECT_FALSE(PlayerPrefs::HasKey(c.other));
            EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Bootstrap_Dll_Version));
            EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish));
            EXPECT_EQ(log.Count("====Handle Delete Bootstrap_Dll_Version Key===="), 1);  // only when present
            bool android = platform == vessa::RuntimePlatform::Android;
            EXPECT_EQ(Bootstrap::dataDir().empty(), android);
            EXPECT_EQ(log.Count("====Bootstrap use_data_dir Reset===="), android ? 2 : 0);
            std::string notes = ReadText(loadErrorLog());
            size_t first = notes.find(c.note);
            ASSERT_NE(first, std::string::npos);
            EXPECT_NE(notes.find(c.note, first + 1), std::string::npos);
            EXPECT_TRUE(Exists("lua/a.lua"));  // a mark deletes nothing on disk
        }
    }
}

// Guards clear-core: the three folders go with the records of their direct files only, the
// manifest goes with its record, version and asset list go without touching records, other data
// stays; the update keys are deleted and CheckDownloadResValid set, both saved; record saved; the
// decoded copies are deleted through the loader's hooks; one note, after the older history.
TEST_F(RecoveryTest, ClearCore) {
    LogCapture log;
    PluginsErrorHandle::DoClearCoreFiles("reason");
    for (const char* gone : {"nodep/updateres", "lua", "code", "assetbundlemanifest.assetbundle",
                             "version.txt", "assetlist.assetbundle"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_TRUE(Exists("other.bin"));

    ResourceRecord::Init();  // what the next start reads
    EXPECT_EQ(ResourceRecord::GetAllKeys(),
              (std::vector<std::string>{"lua/sub/b.lua", "version.txt", "general"}));

    ReopenPrefs();
    for (std::string_view k :
         {PluginNameDefine::AssetListUpdateSucFlag, PluginNameDefine::FirstGameUnCompressKey,
          PluginNameDefine::FirstGameCopyResKey, PluginNameDefine::FirstCopyLoginVideoResKey,
          PluginNameDefine::Bootstrap_Dll_Version, PluginNameDefine::Decode_Stream_Encrypt_Assets_Finish})
        EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey(PluginNameDefine::PackageVersionInfoKey));

    EXPECT_EQ(decoded, (std::vector<std::string>{"dir:nodep/updateres/:all", "dir:lua/:all", "dir:code/:all",
                                                 "path:assetbundlemanifest.assetbundle", "path:version.txt",
                                                 "path:assetlist.assetbundle"}));
    EXPECT_TRUE(log.Has("combinePath:lua/a.lua"));
    EXPECT_TRUE(log.Has("combinePath:nodep/updateres/u1.bin"));
    EXPECT_FALSE(log.Has("combinePath:lua/sub/b.lua"));
    EXPECT_TRUE(log.Has("====Handle Delete AssetListUpdateSucFlag Key===="));
    EXPECT_TRUE(log.Has("====Handle Delete code Files finish===="));
    std::string notes = ReadText(loadErrorLog());
    EXPECT_EQ(notes.rfind("history\n", 0), 0u);
    EXPECT_NE(notes.find("====DoClearCoreFiles====\nreason\n"), std::string::npos);
}

// Guards clear-all: every preference goes (CheckDownloadResValid comes back as 1), the record is
// disabled, emptied and its file deleted, the data directory goes, and the load-error log (outside
// it) survives with the note. Zip builds keep their four unpacking keys with their values.
TEST_F(RecoveryTest, ClearAll) {
    for (bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zip build" : "plain build");
        if (zip) SetUp();  // a fresh fixture tree for the second round
        Game::Plugin::GameSetting::isUseZip = zip;
        decoded.clear();
        PluginsErrorHandle::DoClearAllDataFiles("reason");
        EXPECT_FALSE(fs::exists(dataDir()));
        EXPECT_EQ(decoded, std::vector<std::string>{"all"});
        ResourceRecord::SetDownloadFileRecord("x", "1");
        EXPECT_FALSE(ResourceRecord::HasDownloadFileRecord("x"));
        EXPECT_TRUE(ResourceRecord::GetAllKeys().empty());
        EXPECT_NE(ReadText(loadErrorLog()).find("====DoClearAllDataFiles====\nreason\n"), std::string::npos);

        ReopenPrefs();
        EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::PackageVersionInfoKey));
        EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Debug_Fps_Keep_Show));
        EXPECT_EQ(PlayerPrefs::HasKey(PluginNameDefine::IOS_UnZipSetting_Flag), zip);
        if (zip) {
            EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipSetting_Flag), 3);
            EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::IOS_UnZipBundles_Flag), 4);
            EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipSetting_MD5_Flag), "md5");
            EXPECT_EQ(PlayerPrefs::GetString(PluginNameDefine::IOS_UnZipBundles_FinishRecord_Flag), "rec");
        }
    }
}

// Guards the unknown data directory: a recovery with no path deletes nothing (nothing relative to
// the working folder) and says so, but still does its preference work.
TEST_F(RecoveryTest, UnknownDataDirectoryTouchesNoFiles) {
    ResourceRecord::SetDataDirectorySource([] { return std::string(); });
    LogCapture log;
    PluginsErrorHandle::DoClearCoreFiles("");
    PluginsErrorHandle::DoClearAllDataFiles("");
    EXPECT_TRUE(Exists("lua/a.lua"));
    EXPECT_EQ(log.Count("the data directory is unknown", vessa::LogType::Error), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);
}

// Guards the data directory that scripts can set: a path outside the device's data folder (a
// sibling, a name that only starts like it, a way out through "..", the data folder itself, a link
// inside it that points outside) makes both recoveries delete nothing, with one error line each.
TEST_F(RecoveryTest, DataDirectoryOutsideTheDataFolderTouchesNoFiles) {
    const std::string outside = dir / "outside";
    WriteText(outside + "/lua/a.lua", "keep");
    WriteText(outside + "/GameData/lua/a.lua", "keep");
    fs::create_directories(persist());
    fs::create_directory_symlink(outside, persist() + "/linked");
    const std::vector<std::string> paths = {
        outside + "/", persist() + "-evil/",   persist() + "/../outside/", persist() + "/",
        persist(),     persist() + "/linked/",
    };
    WriteText(persist() + "-evil/lua/a.lua", "keep");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ResourceRecord::SetDataDirectorySource([path] { return path; });
        LogCapture log;
        PluginsErrorHandle::DoClearCoreFiles("");
        PluginsErrorHandle::DoClearAllDataFiles("");
        EXPECT_EQ(
            log.Count("is not inside the device's data folder, no file is deleted", vessa::LogType::Error),
            2);
        EXPECT_TRUE(fs::exists(outside + "/lua/a.lua"));
        EXPECT_TRUE(fs::exists(outside + "/GameData/lua/a.lua"));
        EXPECT_TRUE(fs::exists(persist() + "-evil/lua/a.lua"));
        EXPECT_TRUE(Exists("lua/a.lua"));
        EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid), 1);  // the prefs work is done
    }
    // Inside the folder, also spelled through "..", the recoveries delete as before.
    ResourceRecord::SetDataDirectorySource([this] { return persist() + "/GameData/../GameData/"; });
    PluginsErrorHandle::DoClearCoreFiles("");
    EXPECT_FALSE(Exists("lua/a.lua"));
    EXPECT_TRUE(Exists("other.bin"));
    EXPECT_TRUE(PluginsErrorHandle::IsInsideDataFolder(dataDir()));
    EXPECT_FALSE(PluginsErrorHandle::IsInsideDataFolder(""));
}

}  // namespace
