// FileTools on a scratch folder: existence, sizes past 4 GiB, listings, whole reads and writes,
// encoded texts, copies and moves (copyDir's nested-path refusals included), MD5 texts, locks, and
// a writer killed in a forked child that must leave the old file or the complete new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "script_api/base/ScriptError.h"
#include "script_api/files/FileTools.h"
#include "script_api/text/CsEncode.h"
#include "tests/script_api/cstools/HelperTestSupport.h"

namespace Game::Vek {
namespace {

namespace fs = std::filesystem;
using Testing::Bytes;
using Testing::ReadText;
using Testing::ScratchDir;
using Testing::Sorted;
using Testing::WriteFile;
using V = std::vector<std::string>;
using F = FileTools;

// Guards against files and folders being confused, and backslash paths not being understood.
TEST(FileToolsTest, ExistenceAndSizes) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "sub");
    WriteFile(dir.path() / "sub/a.txt", "hello");
    EXPECT_TRUE(F::isFileExists(dir / "sub/a.txt"));
    EXPECT_TRUE(F::isFileExists(dir / "sub\\a.txt"));
    EXPECT_FALSE(F::isFileExists(dir / "sub"));
    EXPECT_FALSE(F::isFileExists(dir / "missing"));
    EXPECT_FALSE(F::isFileExists(""));
    EXPECT_TRUE(F::isDirectoryExists(dir / "sub"));
    EXPECT_FALSE(F::isDirectoryExists(dir / "sub/a.txt"));
    EXPECT_EQ(F::getFileLength(dir / "sub\\a.txt"), 5);
    EXPECT_EQ(F::getFileLength(dir / "missing"), 0);
    EXPECT_EQ(F::getFileLength64(dir / "missing"), 0);
    EXPECT_EQ(&F::Instance(), &F::Instance());
}

// Guards against the 32-bit length being anything but the low 32 bits of a size past 4 GiB.
TEST(FileToolsTest, LengthOfA5GiBFile) {
    ScratchDir dir;
    const std::string path = dir / "big.bin";
    WriteFile(path, "");
    std::error_code ec;
    fs::resize_file(path, 5ull << 30, ec);  // sparse: no real disk use
    if (ec) GTEST_SKIP() << "cannot make a sparse 5 GiB file: " << ec.message();
    EXPECT_EQ(F::getFileLength64(path), std::int64_t{5} << 30);
    EXPECT_EQ(F::getFileLength(path), 1 << 30);
    // 6 GiB + 4 KiB: the low 32 bits have the top bit set, so the value reads negative.
    fs::resize_file(path, (6ull << 30) + 4096, ec);
    EXPECT_EQ(F::getFileLength(path), static_cast<std::int32_t>(0x80001000u));
}

// Guards against deletes that throw for missing paths, or remove non-empty folders without asking.
TEST(FileToolsTest, CreateAndDelete) {
    ScratchDir dir;
    F::createDirectory(dir / "a\\b/c");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a/b/c"));
    F::createDirectory(dir / "a/b/c");  // exists: nothing
    WriteFile(dir.path() / "a/b/c/f", "x");
    EXPECT_THROW(F::createDirectory(dir / "a/b/c/f"), ScriptError);  // a file is in the way
    EXPECT_THROW(F::deleteDirectory(dir / "a", false), ScriptError);
    EXPECT_FALSE(F::tryDeleteDirectory(dir / "a", false));
    EXPECT_TRUE(fs::exists(dir.path() / "a/b/c/f"));
    EXPECT_TRUE(F::tryDeleteDirectory(dir / "missing", true));
    F::deleteDirectory(dir / "missing", false);
    F::deleteDirectory(dir / "a", true);
    EXPECT_FALSE(fs::exists(dir.path() / "a"));

    WriteFile(dir.path() / "f", "x");
    F::deleteFile(dir / "missing");
    EXPECT_TRUE(F::tryDeleteFile(dir / "missing"));
    F::deleteFile(dir / "f");
    EXPECT_FALSE(fs::exists(dir.path() / "f"));
    if (::geteuid() != 0) {  // root may delete in a read-only folder
        fs::create_directories(dir.path() / "ro");
        WriteFile(dir.path() / "ro/f", "x");
        fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(F::deleteFile(dir / "ro/f"), ScriptError);
        EXPECT_FALSE(F::tryDeleteFile(dir / "ro/f"));
        fs::permissions(dir.path() / "ro", fs::perms::owner_all);
    }
}

// Guards against listings mixing files and folders, using "\" separators, or failing patterns.
TEST(FileToolsTest, ListingsTable) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "d/alpha");
    fs::create_directories(dir.path() / "d/beta");
    fs::create_directories(dir.path() / "d/empty");
    for (const char* name : {"a.txt", "b.txt", "ab.txt", "c.log"}) WriteFile(dir.path() / "d" / name, "x");
    const std::string d = dir / "d";
    const std::string back = d + "\\";
    EXPECT_EQ(F::getDirectoryFilesNum(d), 4);
    EXPECT_EQ(F::getDirectoryDirsNum(d), 3);
    EXPECT_EQ(F::getDirectoryFilesNum(dir / "missing"), 0);
    EXPECT_EQ(Sorted(*F::getDirectoryFileNames(d)), (V{"a.txt", "ab.txt", "b.txt", "c.log"}));
    EXPECT_EQ(Sorted(*F::getDirectoryFileFullNames(back)),
              (V{d + "/a.txt", d + "/ab.txt", d + "/b.txt", d + "/c.log"}));
    EXPECT_EQ(Sorted(*F::getDirectorieFiles(d, std::string("?.txt"))), (V{d + "/a.txt", d + "/b.txt"}));
    EXPECT_EQ(Sorted(*F::getDirectorieFiles(d, std::string("*.log"))), (V{d + "/c.log"}));
    EXPECT_EQ(F::getDirectorieFiles(d, std::nullopt)->size(), 4u);
    EXPECT_EQ(Sorted(*F::getDirectories(d, std::string("*a*"))), (V{d + "/alpha", d + "/beta"}));
    EXPECT_EQ(F::getDirectories(d, std::string(""))->size(), 3u);
    EXPECT_EQ(F::getDirectorieFiles(dir / "missing", std::nullopt), std::nullopt);
    EXPECT_EQ(F::getDirectoryFileNames(dir / "missing"), std::nullopt);
    EXPECT_EQ(F::getDirectorieFiles(d + "/empty", std::nullopt), V{});
    EXPECT_EQ(F::getDirectories(dir / "missing", std::string("*")), std::nullopt);
}

// Guards against wildcard patterns matching partially or mishandling runs of stars.
TEST(FileToolsTest, WildcardTable) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {{"a.txt", "*.txt", true},
                 {"a.txt.bak", "*.txt", false},
                 {"abc", "a*c", true},
                 {"ac", "a*c", true},
                 {"abcd", "a*c", false},
                 {"abc", "a?c", true},
                 {"ac", "a?c", false},
                 {"abc", "***", true},
                 {"", "*", true},
                 {"a.b.c", "*.*.*", true},
                 {"\xE4\xB8\xAD.x", "?.x", true},
                 {"ABC", "abc", false}};
    for (const auto& c : cases)
        EXPECT_EQ(F::WildcardMatch(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// Guards against a read that stops after one chunk, and against missing files and folders not raising.
TEST(FileToolsTest, WholeReadsAndWrites) {
    ScratchDir dir;
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    WriteFile(dir.path() / "big.bin", big);
    EXPECT_EQ(F::ReadAllFileBytes(dir / "big.bin"), Bytes(big));
    EXPECT_EQ(F::ReadAllFileBytes_2(dir / "big.bin"), Bytes(big));
    WriteFile(dir.path() / "empty", "");
    EXPECT_TRUE(F::ReadAllFileBytes(dir / "empty").empty());
    EXPECT_THROW(F::ReadAllFileBytes(dir / "missing"), ScriptError);
    EXPECT_THROW(F::ReadAllFileBytes_2(dir / "missing"), ScriptError);
    EXPECT_THROW(F::ReadAllFileBytes(dir.path().string()), ScriptError);

    F::WriteFileBytes(dir / "w1", Bytes("one"));
    F::WriteFileBytes(dir / "w1", Bytes("1"));  // replaces, does not keep a tail
    EXPECT_EQ(ReadText(dir / "w1"), "1");
    F::WriteFileBytes_2(dir / "w2", Bytes("two"));
    EXPECT_EQ(ReadText(dir / "w2"), "two");
    EXPECT_THROW(F::WriteFileBytes(dir / "nofolder/w", Bytes("x")), ScriptError);  // folders are not made
    EXPECT_TRUE(F::saveFile(dir / "made\\deep/s.bin", Bytes("saved")));            // ... except by saveFile
    EXPECT_EQ(ReadText(dir / "made/deep/s.bin"), "saved");
    EXPECT_EQ(Sorted(dir.Entries()), (V{"big.bin", "empty", "made", "w1", "w2"}));  // no temporary files left
}

// Guards against a whole read that trusts one read call or the size the file system reports: a FIFO
// reports no size and hands its writer's bytes over in short pieces.
TEST(FileToolsTest, WholeReadsFromAFifo) {
    ScratchDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string body(300 * 1000 + 7, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 13 + i / 997);
    struct sigaction ignore = {};
    struct sigaction old = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);  // a reader that stops early must fail the test, not kill it
    using Read = F::Bytes (*)(const std::string&);
    for (Read read : {Read(&F::ReadAllFileBytes), Read(&F::ReadAllFileBytes_2)}) {
        std::thread writer([&] {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            for (std::size_t at = 0; at < body.size();) {  // odd pieces with pauses: short reads
                const std::size_t piece = std::min<std::size_t>(body.size() - at, 1000 + at % 4093);
                const ssize_t put = ::write(fd, body.data() + at, piece);
                if (put <= 0) break;
                at += static_cast<std::size_t>(put);
                if (at % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ::close(fd);
        });
        const F::Bytes got = read(fifo);
        writer.join();
        EXPECT_EQ(got.size(), body.size());
        EXPECT_TRUE(got == Bytes(body));
    }
    ::sigaction(SIGPIPE, &old, nullptr);
}

// Guards against byte-order marks being ignored, kept in the text, or written where none belongs.
TEST(FileToolsTest, EncodedTexts) {
    ScratchDir dir;
    const std::string text = "A\xC3\xA9\xE4\xB8\xAD";
    WriteFile(dir.path() / "u8bom", "\xEF\xBB\xBF" + text);
    WriteFile(dir.path() / "u16le", std::string("\xFF\xFE"
                                                "A\0\xE9\0\x2D\x4E",
                                                8));
    WriteFile(dir.path() / "u16be", std::string("\xFE\xFF\0A", 4));
    WriteFile(dir.path() / "gbk", "\xD6\xD0");
    EXPECT_EQ(F::ReadAllFileTexts(dir / "u8bom"), text);
    EXPECT_EQ(F::ReadAllFileTexts(dir / "u16le"), text);
    EXPECT_EQ(F::ReadAllFileTexts(dir / "u16be"), "A");
    EXPECT_EQ(F::ReadAllFileTexts(dir / "gbk"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // not UTF-8
    const CsEncode gbk(936);
    EXPECT_EQ(F::ReadAllFileTextsWithEncode(dir / "gbk", &gbk), "\xE4\xB8\xAD");
    EXPECT_EQ(F::ReadAllFileTextsWithEncode(dir / "u16le", &gbk), text);  // the mark wins
    EXPECT_THROW(F::ReadAllFileTexts(dir / "missing"), ScriptError);
    EXPECT_THROW(F::ReadAllFileTextsWithEncode(dir / "gbk", nullptr), ScriptError);

    F::WriteFileTexts(dir / "t", text);
    EXPECT_EQ(ReadText(dir / "t"), text);
    F::WriteFileTextsWithEncode(dir / "t8", text, CsEncode::UTF8.get());
    EXPECT_EQ(ReadText(dir / "t8"), "\xEF\xBB\xBF" + text);
    F::WriteFileTextsWithEncode(dir / "t8n", text, CsEncode::UTF8NoBOM.get());
    EXPECT_EQ(ReadText(dir / "t8n"), text);
    F::WriteFileTextsWithEncode(dir / "t16", "A", CsEncode::BigEndianUnicode.get());
    EXPECT_EQ(ReadText(dir / "t16"), std::string("\xFE\xFF\0A", 4));
    F::WriteFileTextsWithEncode(dir / "tgbk", "\xE4\xB8\xAD", &gbk);
    EXPECT_EQ(ReadText(dir / "tgbk"), "\xD6\xD0");
}

// Guards against copies and moves that clobber what they must not, or miss their quiet answers.
TEST(FileToolsTest, CopiesAndMoves) {
    ScratchDir dir;
    WriteFile(dir.path() / "src", "source");
    WriteFile(dir.path() / "other", "other");
    EXPECT_TRUE(F::copyFile(dir / "src", dir / "a\\b/copy", false));  // makes the folder
    EXPECT_EQ(ReadText(dir / "a/b/copy"), "source");
    EXPECT_FALSE(F::copyFile(dir / "missing", dir / "x", false));
    EXPECT_THROW(F::copyFile(dir / "missing", dir / "x", true), ScriptError);
    EXPECT_TRUE(F::copyFile(dir / "src", dir / "other", true));
    EXPECT_EQ(ReadText(dir / "other"), "source");
    EXPECT_THROW(F::CopyFile(dir / "src", dir / "other", false), ScriptError);
    F::CopyFile(dir / "src", dir / "c2", false);
    EXPECT_EQ(ReadText(dir / "c2"), "source");

    WriteFile(dir.path() / "m1", "m1");
    EXPECT_THROW(F::MoveFile(dir / "m1", dir / "c2"), ScriptError);  // the target exists
    EXPECT_EQ(ReadText(dir / "c2"), "source");
    F::moveFile(dir / "m1", dir / "c2", true);
    EXPECT_EQ(ReadText(dir / "c2"), "m1");
    EXPECT_FALSE(fs::exists(dir.path() / "m1"));
    F::moveFile(dir / "missing", dir / "c2", true);  // nothing
    EXPECT_EQ(ReadText(dir / "c2"), "m1");
    EXPECT_THROW(F::MoveFile(dir / "missing", dir / "y"), ScriptError);
    F::MoveFile(dir / "c2", dir / "a/moved");
    EXPECT_EQ(ReadText(dir / "a/moved"), "m1");

    fs::create_directories(dir.path() / "from/sub");
    fs::create_directories(dir.path() / "to");
    WriteFile(dir.path() / "from/f1", "1");
    WriteFile(dir.path() / "from/sub/f2", "2");
    EXPECT_TRUE(F::copyDirFiles(dir / "from", dir / "to"));
    EXPECT_EQ(Sorted(*F::getDirectoryFileNames(dir / "to")), V{"f1"});  // only the top level
    EXPECT_FALSE(F::copyDirFiles(dir / "missing", dir / "to"));
    EXPECT_THROW(F::copyDirFiles(dir / "from", dir / "nofolder"), ScriptError);
}

V Tree(const fs::path& root) {
    V paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.push_back(fs::relative(entry.path(), root).string() +
                        (entry.is_directory() ? "/" : "=" + ReadText(entry.path())));
    return Sorted(paths);
}

// Guards against the tree copy losing levels, keeping stale files with existDelete, and the three
// mended faults: a trailing separator on the source garbling subfolder names, a target at or above
// the source deleting the source first, and a target inside the source copying into itself.
TEST(FileToolsTest, CopyDir) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "src/one/two");
    WriteFile(dir.path() / "src/top", "t");
    WriteFile(dir.path() / "src/one/mid", "m");
    WriteFile(dir.path() / "src/one/two/deep", "d");
    const V tree{"one/", "one/mid=m", "one/two/", "one/two/deep=d", "top=t"};
    ASSERT_EQ(Tree(dir.path() / "src"), tree);

    EXPECT_TRUE(F::copyDir(dir / "src", dir / "dst", false));
    EXPECT_EQ(Tree(dir.path() / "dst"), tree);
    WriteFile(dir.path() / "dst/stale", "s");
    EXPECT_TRUE(F::copyDir(dir / "src", dir / "dst", true));
    EXPECT_EQ(Tree(dir.path() / "dst"), tree);
    EXPECT_TRUE(F::copyDir(dir / "src//", dir / "dst2\\", false));
    EXPECT_EQ(Tree(dir.path() / "dst2"), tree);

    EXPECT_FALSE(F::copyDir(dir / "missing", dir / "x", false));
    EXPECT_FALSE(F::copyDir(dir / "src", dir / "src", true));
    EXPECT_FALSE(F::copyDir(dir / "src/one", dir / "src", true));
    EXPECT_FALSE(F::copyDir(dir / "src/one", dir.path().string(), true));
    EXPECT_FALSE(F::copyDir(dir / "src", dir / "src/one/inner", false));
    EXPECT_FALSE(F::copyDir(dir / "src", dir / "src/./one/../one", false));
    EXPECT_EQ(Tree(dir.path() / "src"), tree);  // untouched by every refusal
    EXPECT_FALSE(fs::exists(dir.path() / "src/one/inner"));
    // A sibling whose name merely starts like the source is no nesting.
    EXPECT_TRUE(F::copyDir(dir / "src", dir / "src-copy", false));
    EXPECT_EQ(Tree(dir.path() / "src-copy"), tree);
}

// Guards against the two MD5 forms disagreeing or missing files not raising.
TEST(FileToolsTest, Md5Texts) {
    ScratchDir dir;
    WriteFile(dir.path() / "abc", "abc");
    EXPECT_EQ(F::getFileMd5(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(F::getFileMd5_2(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(F::getBytesMD5(Bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_THROW(F::getFileMd5(dir / "missing"), ScriptError);
    EXPECT_THROW(F::getFileMd5_2(dir / "missing"), ScriptError);
}

// Guards against a lock that others can still take, or that survives UnlockFile.
TEST(FileToolsTest, Locks) {
    ScratchDir dir;
    EXPECT_FALSE(F::IsFileLock(dir / "lock"));
    auto lock = F::LockFile(dir / "lock");  // created
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(fs::exists(dir.path() / "lock"));
    EXPECT_TRUE(F::IsFileLock(dir / "lock"));
    EXPECT_EQ(F::LockFile(dir / "lock"), nullptr);
    F::UnlockFile(lock);
    EXPECT_FALSE(F::IsFileLock(dir / "lock"));
    F::UnlockFile(nullptr);
    EXPECT_EQ(F::LockFile(dir / "nofolder/lock"), nullptr);
    {
        auto scoped = F::LockFile(dir / "lock");
        EXPECT_TRUE(F::IsFileLock(dir / "lock"));
    }
    EXPECT_FALSE(F::IsFileLock(dir / "lock"));  // the last reference closes it
}

// Guards against a write that truncates the target before the new bytes are safely down: a child
// process rewriting the file is killed at an arbitrary moment, and the file must then hold the old
// bytes or the complete new ones.
TEST(FileToolsTest, KilledWriterLeavesOldOrNewFile) {
    ScratchDir dir;
    const std::string target = dir / "data.bin";
    const std::string oldBytes = "old contents";
    const std::string newBytes(8 * 1024 * 1024, 'n');
    WriteFile(target, oldBytes);
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never returns into the test runner: a failure ends the child too.
            try {
                const auto bytes = Bytes(newBytes);
                for (;;) F::WriteFileBytes(target, bytes);
            } catch (...) {
            }
            ::_exit(1);
        }
        // Kill it once a temporary file shows that a rewrite is under way (or after a deadline).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && dir.Entries().size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string now = ReadText(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "size " << now.size();
        for (const auto& name : dir.Entries())
            if (name != "data.bin") fs::remove(dir.path() / name);  // the killed writer's temporary file
    }
}

}  // namespace
}  // namespace Game::Vek
