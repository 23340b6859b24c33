// The download record (map rules, save and reload, crash safety) and the load-error log.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>

#include "launcher/records/ResourceRecord.h"
#include "tests/launcher/records/FoundationSupport.h"

using launcher_test::LogCapture;
using launcher_test::ReadText;
using launcher_test::WriteText;
using Resource::ResourceRecord;
namespace fs = std::filesystem;

namespace {

class ResourceRecordTest : public launcher_test::DeviceFixture {
protected:
    std::string recordFile() const { return dataDir() + "DownloadFileRecord.txt"; }
};

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "[LuaDebugger] load recordFileTime:<ms with three decimals>ms, recordFilePath:<path>"
bool IsInitLine(const std::string& line, const std::string& path) {
    const std::string head = "[LuaDebugger] load recordFileTime:";
    const std::string tail = "ms, recordFilePath:" + path;
    if (line.rfind(head, 0) != 0 || line.size() < head.size() + tail.size()) return false;
    if (line.compare(line.size() - tail.size(), tail.size(), tail) != 0) return false;
    std::string_view ms(line.data() + head.size(), line.size() - head.size() - tail.size());
    size_t dot = ms.find('.');
    return dot != std::string_view::npos && AllDigits(ms.substr(0, dot)) && ms.size() - dot == 4 &&
           AllDigits(ms.substr(dot + 1));
}

// The header line that starts `text` ("====Message Happen TimeStamp:N Date:yyyy/MM/dd HH:mm:ss====\n"),
// checked for shape; empty when it has another shape.
std::string Header(const std::string& text, long long* stamp) {
    const std::string head = "====Message Happen TimeStamp:";
    size_t end = text.find('\n');
    if (text.rfind(head, 0) != 0 || end == std::string::npos) return {};
    std::string line = text.substr(0, end + 1);
    size_t date = line.find(" Date:");
    if (date == std::string::npos ||
        !AllDigits(std::string_view(line).substr(head.size(), date - head.size())))
        return {};
    std::string d = line.substr(date + 6, 19);  // yyyy/MM/dd HH:mm:ss
    const std::string mask = "dddd/dd/dd dd:dd:dd";
    for (size_t i = 0; i < mask.size(); ++i)
        if (i >= d.size() ||
            (mask[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(d[i])) : d[i] != mask[i]))
            return {};
    if (line.substr(date + 6 + 19) != "====\n") return {};
    if (stamp) *stamp = std::stoll(line.substr(head.size(), date - head.size()));
    return line;
}

// Guards the map rules: an empty or absent value removes, the disable switch stops only the
// download-file form, missing keys give the default, keys keep insertion order.
TEST_F(ResourceRecordTest, MapRules) {
    ResourceRecord::Init();
    ResourceRecord::SetDownloadFileRecord("lua/a.lua", "1");
    ResourceRecord::SetRecord("general", "x");
    ResourceRecord::SetRecord("third", "y");
    EXPECT_EQ(ResourceRecord::GetAllKeys(), (std::vector<std::string>{"lua/a.lua", "general", "third"}));
    ResourceRecord::SetDownloadFileRecord("lua/a.lua", "");
    EXPECT_FALSE(ResourceRecord::HasDownloadFileRecord("lua/a.lua"));
    ResourceRecord::SetRecord("general", std::nullopt);
    EXPECT_FALSE(ResourceRecord::GetRecord("general"));
    ResourceRecord::SetRecord("third", "");
    ResourceRecord::RemoveRecord("never-there");
    EXPECT_TRUE(ResourceRecord::GetAllKeys().empty());

    ResourceRecord::EnableDownloadFileRecord(false);
    ResourceRecord::SetDownloadFileRecord("f", "1");
    EXPECT_FALSE(ResourceRecord::HasDownloadFileRecord("f"));
    ResourceRecord::SetRecord("f", "2");
    EXPECT_EQ(ResourceRecord::GetDownloadFileRecord("f", "d"), "2");
    EXPECT_EQ(ResourceRecord::GetDownloadFileRecord("g", "d"), "d");
    ResourceRecord::RemoveDownloadFileRecord("f");
    EXPECT_FALSE(ResourceRecord::HasDownloadFileRecord("f"));
}

// Guards the file format and the reload: one JSON object of strings in map order, exactly the text
// GetAllRecordText gives, read back into the same map by the next Init; the Init line's shape.
TEST_F(ResourceRecordTest, SaveAndReload) {
    LogCapture log;
    ResourceRecord::Init();
    EXPECT_TRUE(fs::is_directory(dataDir()));
    EXPECT_EQ(ResourceRecord::recordFilePath, recordFile());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [&](auto& l) { return IsInitLine(l.text, recordFile()); }),
              1);
    ResourceRecord::SetRecord("z", "last");
    ResourceRecord::SetRecord("lua/\xE4\xB8\xAD.lua", "\"quoted\"\n");
    ResourceRecord::SetRecord("a", "first");
    ASSERT_TRUE(ResourceRecord::SaveRecordToDisk());
    std::string text = ReadText(recordFile());
    EXPECT_EQ(text, ResourceRecord::GetAllRecordText());
    auto parsed = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(parsed.begin().key(), "z");

    ResourceRecord::RemoveAllRecord();
    log.lines.clear();
    ResourceRecord::Init();
    EXPECT_EQ(ResourceRecord::GetAllKeys(), (std::vector<std::string>{"z", "lua/\xE4\xB8\xAD.lua", "a"}));
    EXPECT_EQ(ResourceRecord::GetRecord("lua/\xE4\xB8\xAD.lua"), "\"quoted\"\n");
    EXPECT_TRUE(log.Has("[LuaDebugger] ==ReloadDiskRecord Success==3"));
    EXPECT_TRUE(log.Has("[LuaDebugger] ==ReloadDiskRecord Final Keys Length==3"));
}

// Guards the mend: a crash between writing the temporary file and renaming it leaves the old
// record complete and readable, and the next save goes through.
TEST_F(ResourceRecordTest, CrashBeforeRenameKeepsOldRecord) {
    ResourceRecord::Init();
    ResourceRecord::SetRecord("k", "old");
    ASSERT_TRUE(ResourceRecord::SaveRecordToDisk());
    const std::string before = ReadText(recordFile());

    ResourceRecord::SetRecord("k", "new");
    ResourceRecord::SetRecord("k2", "new");
    ResourceRecord::SetSaveFaultForTests([] { return false; });
    LogCapture log;
    EXPECT_FALSE(ResourceRecord::SaveRecordToDisk());
    EXPECT_EQ(log.Count("Write DownloadFileRecord.txt Failed:", vessa::LogType::Error), 1);
    EXPECT_EQ(ReadText(recordFile()), before);
    EXPECT_EQ(ResourceRecord::GetRecord("k"), "new");  // memory untouched by the failure

    ResourceRecord::SetSaveFaultForTests({});
    ResourceRecord::Init();  // the next start
    EXPECT_EQ(ResourceRecord::GetRecord("k"), "old");
    EXPECT_FALSE(ResourceRecord::GetRecord("k2"));
    ResourceRecord::SetRecord("k", "newer");
    ASSERT_TRUE(ResourceRecord::SaveRecordToDisk());
    ResourceRecord::Init();
    EXPECT_EQ(ResourceRecord::GetRecord("k"), "newer");
}

// Guards the reload of broken files: each case gives an empty map, its error line and its note in
// the load-error log; empty and unparsable files are deleted, a JSON null is noted once.
TEST_F(ResourceRecordTest, BrokenRecordFiles) {
    struct Case {
        const char* contents;
        const char* line;
        bool deleted;
    } cases[] = {
        {"", "==ReloadDiskRecord Text is Empty :==", true},
        {"{not json", "==ReloadDiskRecord Error:==", true},
        {"[\"a\"]", "==ReloadDiskRecord Error:==", true},
        {"{\"a\":1}", "==ReloadDiskRecord Error:==", true},
        {"null", "==ReloadDiskRecord Unknow Error, final m_record is Null, custom new One==", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        fs::remove(loadErrorLog());
        WriteText(recordFile(), c.contents);
        ResourceRecord::SetRecord("stale", "x");
        LogCapture log;
        ResourceRecord::Init();
        EXPECT_TRUE(ResourceRecord::GetAllKeys().empty());
        EXPECT_EQ(log.Count(c.line, vessa::LogType::Error), 1);
        std::string note = ReadText(loadErrorLog());
        EXPECT_NE(note.find(c.line), std::string::npos);
        EXPECT_EQ(fs::exists(recordFile()), !c.deleted);
    }
}

// Guards a failed save: false, its error line, the map unchanged (the data directory is a file).
TEST_F(ResourceRecordTest, SaveFailure) {
    WriteText(persist() + "/GameData", "a file where the folder should be");
    ResourceRecord::Init();
    ResourceRecord::SetRecord("k", "v");
    LogCapture log;
    EXPECT_FALSE(ResourceRecord::SaveRecordToDisk());
    EXPECT_EQ(log.Count("[LuaDebugger] Write DownloadFileRecord.txt Failed:", vessa::LogType::Error), 1);
    EXPECT_EQ(ResourceRecord::GetRecord("k"), "v");
}

// Guards the block format, the local time stamp, the empty line between blocks, appending (an
// existing file keeps its bytes), and the path line going to the engine log as a plain line.
TEST_F(ResourceRecordTest, LoadErrorLogBlocks) {
    WriteText(loadErrorLog(), "earlier history");
    LogCapture log;
    ResourceRecord::SaveUploadMsgToDisk("first\nline two");
    ResourceRecord::SaveUploadMsgToDisk("second");
    std::string text = ReadText(loadErrorLog());
    const std::string split = "======!!Important_Msg_Upload_Split_Line!!======\n";
    size_t at = 0;
    auto expect = [&](const std::string& part) {
        ASSERT_EQ(text.compare(at, part.size(), part), 0) << "at " << at << " in\n" << text;
        at += part.size();
    };
    expect("earlier history\n");
    long long stamp = 0;
    std::string header = Header(text.substr(at), &stamp);
    ASSERT_FALSE(header.empty()) << text;
    ASSERT_NO_FATAL_FAILURE(expect(header));
    expect("first\nline two\n" + split + "\n");
    header = Header(text.substr(at), nullptr);
    ASSERT_FALSE(header.empty()) << text;
    ASSERT_NO_FATAL_FAILURE(expect(header));
    expect("second\n" + split);
    EXPECT_EQ(at, text.size());
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_NEAR(stamp, static_cast<long long>(now + local.tm_gmtoff), 5);
    EXPECT_EQ(log.Count("====Save Disk Error Record File Path:====" + loadErrorLog(), vessa::LogType::Log),
              2);
    EXPECT_EQ(log.Count("", vessa::LogType::Error), 0);
}

// Guards the mend: a failed write logs an error, and a capture that appends every error to this log
// must not turn that into a chain of failed writes.
TEST_F(ResourceRecordTest, FailedWriteDoesNotRecurse) {
    fs::create_directories(loadErrorLog());  // a folder where the file should be
    int appends = 0;
    int capture = vessa::Logger::AddMainThreadCallback(
        [&](const std::string& msg, const std::string&, vessa::LogType t) {
            if (t != vessa::LogType::Error) return;
            ++appends;
            ResourceRecord::SaveUploadMsgToDisk("error:" + msg);
        });
    LogCapture log;
    ResourceRecord::SaveUploadMsgToDisk("boom");
    vessa::Logger::RemoveCallback(capture);
    EXPECT_EQ(log.Count("==Write Load Disk Record ErrorMsg Error:==", vessa::LogType::Error), 1);
    EXPECT_EQ(appends, 1);
    EXPECT_TRUE(fs::is_directory(loadErrorLog()));
}

// Guards the unknown-path case: without a persistent data path nothing is written anywhere (least
// of all relative to the working folder) and both operations report their failure.
TEST_F(ResourceRecordTest, NoPaths) {
    vessa::Application::SetPaths("", "", "", "");
    LogCapture log;
    ResourceRecord::Init();
    ResourceRecord::SetRecord("k", "v");
    EXPECT_FALSE(ResourceRecord::SaveRecordToDisk());
    ResourceRecord::SaveUploadMsgToDisk("m");
    EXPECT_EQ(log.Count("Write DownloadFileRecord.txt Failed:"), 1);
    EXPECT_EQ(log.Count("==Write Load Disk Record ErrorMsg Error:=="), 1);
    EXPECT_FALSE(fs::exists("DownloadFileRecord.txt"));
}

}  // namespace
