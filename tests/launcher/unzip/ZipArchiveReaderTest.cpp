// The zip reader over archives made at test time: encrypted entries of both kinds extracted with
// their times, existing files replaced, entries leaving the folder refused, wrong passwords and
// broken archives reported, and a cancellation that leaves no partial file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "launcher/unzip/ZipArchiveReader.h"
#include "tests/launcher/unzip/ZipTestSupport.h"

namespace unzip_test {
namespace {

namespace fs = std::filesystem;

class ZipArchiveReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vessa-unzip-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "target";
        fs::create_directories(folder);
        events.completed = [this](const std::string& e) { written.push_back(e); };
        events.fileFailure = [this](const std::string& e, const std::string& m) {
            failedFiles.push_back(e + " | " + m);
        };
        events.directoryFailure = [this](const std::string& e, const std::string& m) {
            failedDirs.push_back(e + " | " + m);
        };
    }
    void TearDown() override { fs::remove_all(root); }
    // No temporary file of the extractor may be left anywhere below the root.
    void ExpectNoTemporaries() {
        for (const auto& e : fs::recursive_directory_iterator(root))
            EXPECT_EQ(e.path().string().find(".unzip-tmp"), std::string::npos) << e.path();
    }

    fs::path root, folder;
    ZipArchiveReader::Events events;
    std::vector<std::string> written, failedFiles, failedDirs;
};

// Guards the extraction of both encryption kinds: contents, directories, nested files without their
// own directory entry, restored times, and an existing file replaced whole.
TEST_F(ZipArchiveReaderTest, ExtractsEncryptedEntriesWithTheirTimes) {
    for (Crypt crypt : {Crypt::Aes256, Crypt::Traditional}) {
        SCOPED_TRACE(crypt == Crypt::Aes256 ? "AES-256" : "traditional");
        fs::remove_all(folder);
        fs::create_directories(folder / "PlatformAll");
        {
            std::ofstream(folder / "PlatformAll/gamesetting.json")
                << "an older, longer text that must go entirely";
        }
        written.clear();
        Bytes zip = MakeZip(
            {{"PlatformAll/", ""},
             {"PlatformAll/gamesetting.json", "{\"LoadVersion\": \"2\"}", Crypt::None, "", 1'500'000'000},
             {"Android/lua/core.assetbundle", std::string(200'000, 'x')}},
            crypt, "pw-123");
        ASSERT_EQ(ZipArchiveReader::CountEntries(zip), std::optional<int64_t>(3));
        EXPECT_EQ(ZipArchiveReader::ExtractAll(zip, folder, "pw-123", events),
                  ZipArchiveReader::Outcome::Done);
        EXPECT_TRUE(failedFiles.empty() && failedDirs.empty()) << (failedFiles.empty() ? "" : failedFiles[0]);
        EXPECT_EQ(written.size(), 3u);
        EXPECT_EQ(ReadText((folder / "PlatformAll/gamesetting.json").string()), "{\"LoadVersion\": \"2\"}");
        EXPECT_TRUE(ReadText((folder / "Android/lua/core.assetbundle").string()) ==
                    std::string(200'000, 'x'));
        if (crypt == Crypt::Aes256) {  // see MakeZip: traditional entries keep libzip's own time
            struct stat st {};
            ASSERT_EQ(::stat((folder / "PlatformAll/gamesetting.json").c_str(), &st), 0);
            EXPECT_EQ(st.st_mtime, 1'500'000'000);
        }
        ExpectNoTemporaries();
    }
}

// Guards the confinement: absolute names and ".." climbing above the folder (with either
// separator) are refused and reported as failed files, nothing lands outside, and a ".." that
// stays inside is fine.
TEST_F(ZipArchiveReaderTest, RefusesEntriesThatLeaveTheFolder) {
    Bytes zip = MakeZip({{"../evil.txt", "x"},
                         {"a/../../evil2.txt", "x"},
                         {"a\\..\\..\\evil3.txt", "x"},
                         {"/abs-evil.txt", "x"},
                         {"a/../inside.txt", "ok"},
                         {"good.txt", "ok"}},
                        Crypt::Aes256, "pw");
    EXPECT_EQ(ZipArchiveReader::ExtractAll(zip, folder, "pw", events), ZipArchiveReader::Outcome::Done);
    EXPECT_EQ(failedFiles.size(), 4u);
    for (const std::string& f : failedFiles)
        EXPECT_NE(f.find("leaves the target folder"), std::string::npos) << f;
    EXPECT_FALSE(fs::exists(root / "evil.txt"));
    EXPECT_FALSE(fs::exists(root / "evil2.txt"));
    EXPECT_FALSE(fs::exists(root / "evil3.txt"));
    EXPECT_FALSE(fs::exists("/abs-evil.txt"));
    EXPECT_EQ(ReadText((folder / "inside.txt").string()), "ok");
    EXPECT_EQ(ReadText((folder / "good.txt").string()), "ok");

    struct Case {
        const char* name;
        const char* confined;  // null: refused
    };
    const Case cases[] = {{"a/b.txt", "a/b.txt"}, {"./a//b/", "a/b"},  {"a/./../b", "b"}, {"..", nullptr},
                          {"a/../..", nullptr},   {"/etc/x", nullptr}, {"\\x", nullptr},  {"", nullptr},
                          {"./", nullptr},        {"a\\b", "a/b"}};
    for (const Case& c : cases) {
        auto p = ZipArchiveReader::ConfinedPath("/t", c.name);
        if (c.confined) {
            EXPECT_EQ(p, std::optional<fs::path>(fs::path("/t") / c.confined)) << c.name;
        } else {
            EXPECT_EQ(p, std::nullopt) << c.name;
        }
    }
}

// Guards wrong passwords: every encrypted entry fails (AES by its check, traditional by its check
// byte or CRC), nothing is written and no temporary file stays; a plain entry still extracts.
TEST_F(ZipArchiveReaderTest, WrongPasswordFailsEachEncryptedEntry) {
    for (Crypt crypt : {Crypt::Aes256, Crypt::Traditional}) {
        SCOPED_TRACE(crypt == Crypt::Aes256 ? "AES-256" : "traditional");
        failedFiles.clear();
        fs::remove_all(folder);
        std::vector<ZipEntry> entries;
        for (int i = 0; i < 8; ++i)
            entries.push_back({"f" + std::to_string(i) + ".txt", std::string(5000, 'a' + i), crypt, "right"});
        entries.push_back({"plain.txt", "plain"});
        EXPECT_EQ(ZipArchiveReader::ExtractAll(MakeZip(entries), folder, "wrong", events),
                  ZipArchiveReader::Outcome::Done);
        EXPECT_EQ(failedFiles.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(fs::exists(folder / ("f" + std::to_string(i) + ".txt")));
        EXPECT_EQ(ReadText((folder / "plain.txt").string()), "plain");
        for (const std::string& f : failedFiles) EXPECT_EQ(f.find("right"), std::string::npos);
        ExpectNoTemporaries();
    }
}

// Guards bytes that are no archive (and targets that are no absolute folder): no count, a refusal
// with a reason, nothing written.
TEST_F(ZipArchiveReaderTest, BrokenArchives) {
    Bytes junk(1000, 0x37);
    std::string error;
    EXPECT_EQ(ZipArchiveReader::CountEntries(junk, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    Bytes zip = MakeZip({{"a.txt", "a"}});
    Bytes cut(zip.begin(), zip.begin() + static_cast<long>(zip.size() / 2));
    EXPECT_EQ(ZipArchiveReader::ExtractAll(cut, folder, "", events, nullptr, &error),
              ZipArchiveReader::Outcome::NotAnArchive);
    EXPECT_EQ(ZipArchiveReader::ExtractAll(Bytes(), folder, "", events),
              ZipArchiveReader::Outcome::NotAnArchive);
    EXPECT_TRUE(fs::is_empty(folder));
    // A relative target would land in the working folder: refused before anything is opened.
    EXPECT_EQ(ZipArchiveReader::ExtractAll(zip, "relative-target", "", events, nullptr, &error),
              ZipArchiveReader::Outcome::BadTarget);
    EXPECT_EQ(ZipArchiveReader::ExtractAll(zip, "", "", events), ZipArchiveReader::Outcome::BadTarget);
    EXPECT_FALSE(fs::exists("relative-target"));
}

// Guards cancellation: a flag set before the start, or while an entry is written, stops the
// extraction before the next entry, with no partial file left behind.
TEST_F(ZipArchiveReaderTest, CancellationLeavesNoPartialFile) {
    Bytes zip = MakeZip({{"first.txt", "1"}, {"big.bin", std::string(3'000'000, 'b')}, {"last.txt", "3"}});
    std::atomic<bool> cancel{true};
    EXPECT_EQ(ZipArchiveReader::ExtractAll(zip, folder, "", events, &cancel),
              ZipArchiveReader::Outcome::Cancelled);
    EXPECT_TRUE(fs::is_empty(folder));

    // Cancelled once the first entry is written: nothing after it is started.
    cancel = false;
    events.completed = [&](const std::string&) { cancel = true; };
    EXPECT_EQ(ZipArchiveReader::ExtractAll(zip, folder, "", events, &cancel),
              ZipArchiveReader::Outcome::Cancelled);
    EXPECT_TRUE(fs::exists(folder / "first.txt"));
    EXPECT_FALSE(fs::exists(folder / "big.bin"));
    EXPECT_FALSE(fs::exists(folder / "last.txt"));
    ExpectNoTemporaries();
}

}  // namespace
}  // namespace unzip_test
