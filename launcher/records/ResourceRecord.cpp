#include "launcher/records/ResourceRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "launcher/log/CustomLog.h"

namespace Resource {

namespace {

namespace fs = std::filesystem;

// The record map: insertion order kept (as it is saved and listed), lookups by hash.
struct RecordMap {
    using Items = std::list<std::pair<std::string, std::string>>;
    Items items;
    std::unordered_map<std::string, Items::iterator> index;

    void Clear() {
        items.clear();
        index.clear();
    }
    void Set(std::string_view key, std::string_view value) {
        auto it = index.find(std::string(key));
        if (it != index.end()) {
            it->second->second = value;
            return;
        }
        items.emplace_back(std::string(key), std::string(value));
        index.emplace(items.back().first, std::prev(items.end()));
    }
    const std::string* Get(std::string_view key) const {
        auto it = index.find(std::string(key));
        return it == index.end() ? nullptr : &it->second->second;
    }
    void Remove(std::string_view key) {
        auto it = index.find(std::string(key));
        if (it == index.end()) return;
        items.erase(it->second);
        index.erase(it);
    }
};

struct State {
    RecordMap record;
    std::function<std::string()> dataDirSource;
    std::function<bool()> saveFault;
};

State& S() {
    static State* s = new State();  // never destroyed: the capture may log during teardown
    return *s;
}

std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string ReadWhole(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    *ok = static_cast<bool>(in) || in.eof();
    return buf.str();
}

bool WriteAll(int fd, std::string_view data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

// Writes `text` to `target` through a temporary file in the same folder and a rename.
bool WriteReplacing(const std::string& target, std::string_view text, std::string* error) {
    std::string tmp = target + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) *error = std::strerror(errno);
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (S().saveFault && !S().saveFault()) {
        *error = "interrupted before the rename";
        return false;  // a crash at this point leaves the temporary file and the old record
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        *error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// "====Message Happen TimeStamp:{0} Date:{1}====" with local-time seconds since 1970 and the date.
std::string BlockHeader() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double utcSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    long long stamp = std::llround(utcSeconds + static_cast<double>(local.tm_gmtoff));
    char date[32];
    std::strftime(date, sizeof date, "%Y/%m/%d %H:%M:%S", &local);
    return "====Message Happen TimeStamp:" + std::to_string(stamp) + " Date:" + date + "====";
}

// Appends `data` in one write; on failure the file is cut back to its old length.
bool AppendAll(const std::string& path, std::string_view data, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    off_t oldSize = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    bool ok = WriteAll(fd, data);
    if (!ok) {
        *error = std::strerror(errno);
        if (oldSize >= 0 && ::ftruncate(fd, oldSize) != 0) {
            // Nothing more can be done; the error line below reports the failed write.
        }
    }
    ::close(fd);
    return ok;
}

thread_local bool tWritingUploadMsg = false;

}  // namespace

void ResourceRecord::Init() {
    auto started = std::chrono::steady_clock::now();
    bEnableDownloadFileRecord = true;
    recordFileDir = DataDirectory();
    recordFilePath = recordFileDir.empty() ? std::string() : recordFileDir + recordFileName;
    if (!recordFileDir.empty()) {
        std::error_code ec;
        fs::create_directories(recordFileDir, ec);
    }
    ReloadDiskRecord();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.3f", ms);
    CustomLog::Loger(std::string("load recordFileTime:") + elapsed + "ms, recordFilePath:" + recordFilePath);
}

void ResourceRecord::ReloadDiskRecord() {
    RecordMap& map = S().record;
    map.Clear();
    std::error_code ec;
    if (!recordFilePath.empty() && fs::is_regular_file(recordFilePath, ec)) {
        bool readOk = false;
        std::string text = ReadWhole(recordFilePath, &readOk);
        if (readOk && text.empty()) {
            const std::string line = "==ReloadDiskRecord Text is Empty :==";
            SaveUploadMsgToDisk(line);
            CustomLog::LogerError(line);
            fs::remove(recordFilePath, ec);
        } else {
            std::string failure;
            nlohmann::ordered_json root;
            if (!readOk) {
                failure = "cannot read " + recordFilePath;
            } else {
                try {
                    root = nlohmann::ordered_json::parse(text);
                    if (!root.is_null() && !root.is_object()) failure = "the record is not a JSON object";
                    if (root.is_object())
                        for (auto& [k, v] : root.items())
                            if (!v.is_string()) failure = "the value of \"" + k + "\" is not a text";
                } catch (const std::exception& e) {
                    failure = e.what();
                }
            }
            if (!failure.empty()) {
                const std::string line = "==ReloadDiskRecord Error:==" + failure;
                CustomLog::LogerError(line);
                SaveUploadMsgToDisk(line + "\n" +
                                    vessa::Logger::DescribeException("ResourceRecord.ReloadDiskRecord"));
                map.Clear();
                fs::remove(recordFilePath, ec);
            } else if (root.is_null()) {
                const std::string line =
                    "==ReloadDiskRecord Unknow Error, final m_record is Null, custom new One==";
                CustomLog::LogerError(line);
                SaveUploadMsgToDisk(line);
            } else {
                for (auto& [k, v] : root.items()) map.Set(k, v.get_ref<const std::string&>());
                CustomLog::Loger("==ReloadDiskRecord Success==" + std::to_string(map.items.size()));
            }
        }
    }
    CustomLog::Loger("==ReloadDiskRecord Final Keys Length==" + std::to_string(map.items.size()));
}

bool ResourceRecord::SaveRecordToDisk() {
    std::string error;
    bool ok = false;
    if (recordFilePath.empty()) {
        error = "the data directory is not set";
    } else {
        std::error_code ec;
        fs::create_directories(recordFileDir, ec);
        ok = WriteReplacing(recordFilePath, GetAllRecordText(), &error);
    }
    if (!ok) CustomLog::LogerError("Write DownloadFileRecord.txt Failed:" + error);
    return ok;
}

void ResourceRecord::SetDownloadFileRecord(std::string_view fileName,
                                           std::optional<std::string_view> recordMsg) {
    if (!bEnableDownloadFileRecord) return;
    SetRecord(fileName, recordMsg);
}

std::optional<std::string> ResourceRecord::GetDownloadFileRecord(std::string_view fileName,
                                                                 std::optional<std::string> def) {
    return GetRecord(fileName, std::move(def));
}

bool ResourceRecord::HasDownloadFileRecord(std::string_view fileName) {
    return S().record.Get(fileName) != nullptr;
}

void ResourceRecord::RemoveDownloadFileRecord(std::string_view fileName) {
    S().record.Remove(fileName);
}

void ResourceRecord::SetRecord(std::string_view key, std::optional<std::string_view> value) {
    if (!value || value->empty()) {
        S().record.Remove(key);
    } else {
        S().record.Set(key, *value);
    }
}

std::optional<std::string> ResourceRecord::GetRecord(std::string_view key, std::optional<std::string> def) {
    const std::string* value = S().record.Get(key);
    return value ? std::optional<std::string>(*value) : def;
}

void ResourceRecord::RemoveRecord(std::string_view key) {
    S().record.Remove(key);
}

void ResourceRecord::RemoveAllRecord() {
    S().record.Clear();
}

std::vector<std::string> ResourceRecord::GetAllKeys() {
    std::vector<std::string> keys;
    keys.reserve(S().record.items.size());
    for (auto& [k, v] : S().record.items) keys.push_back(k);
    return keys;
}

std::string ResourceRecord::GetAllRecordText() {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (auto& [k, v] : S().record.items) root[k] = v;
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ResourceRecord::DeleteRecordFile() {
    if (recordFilePath.empty()) return true;
    std::error_code ec;
    if (!fs::exists(recordFilePath, ec)) return true;
    return fs::remove(recordFilePath, ec) && !ec;
}

void ResourceRecord::SaveUploadMsgToDisk(std::string_view writeErrorMsg) {
    // A failed write logs an error, which the engine-exception capture hands back to us.
    if (tWritingUploadMsg) return;
    tWritingUploadMsg = true;
    struct Reset {
        ~Reset() { tWritingUploadMsg = false; }
    } reset;

    std::string error;
    std::string path = LoadErrorLogPath();
    bool ok = false;
    if (path.empty()) {
        error = "the persistent data path is not set";
    } else {
        std::error_code ec;
        fs::create_directories(LocalRoot(), ec);
        vessa::Debug::Log("====Save Disk Error Record File Path:====" + path);
        std::string block;
        block.reserve(writeErrorMsg.size() + 128);
        block.append("\n").append(BlockHeader()).append("\n");
        block.append(writeErrorMsg).append("\n");
        block.append("======!!Important_Msg_Upload_Split_Line!!======\n");
        ok = AppendAll(path, block, &error);
    }
    if (!ok) CustomLog::LogerError("==Write Load Disk Record ErrorMsg Error:==" + error);
}

void ResourceRecord::SetDataDirectorySource(std::function<std::string()> source) {
    S().dataDirSource = std::move(source);
}

std::string ResourceRecord::DataDirectory() {
    if (S().dataDirSource) return Slashes(S().dataDirSource());
    std::string root = LocalRoot();
    return root.empty() ? root : root + "GameData/";
}

std::string ResourceRecord::LocalRoot() {
    std::string persistent = vessa::Application::persistentDataPath();
    if (persistent.empty()) return {};
    return Slashes(persistent) + "/";
}

std::string ResourceRecord::LoadErrorLogPath() {
    std::string root = LocalRoot();
    return root.empty() ? root : root + "DownloadRecordFile_LoadErrorMsg.txt";
}

void ResourceRecord::SetSaveFaultForTests(std::function<bool()> fault) {
    S().saveFault = std::move(fault);
}

void ResourceRecord::ResetForTests() {
    S().record.Clear();
    S().dataDirSource = {};
    S().saveFault = {};
    recordFileName = "DownloadFileRecord.txt";
    recordFileDir.clear();
    recordFilePath.clear();
    bEnableDownloadFileRecord = true;
}

}  // namespace Resource
