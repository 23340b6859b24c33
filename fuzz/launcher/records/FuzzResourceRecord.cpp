// fuzz_resource_record: the download record file.
//  - Any bytes as the record file, then a load: a JSON object of strings gives exactly its members in
//    order; anything else gives the empty record (an empty file, text that is not JSON, a root that is
//    not an object or a value that is not a string delete the file; a JSON null keeps it).
//  - Whatever was loaded, and records set from the input (keys and values of any bytes), saved and
//    loaded again give what was saved (texts with invalid UTF-8 excepted: JSON cannot carry them and
//    the saver replaces them, so only the count may shrink).
// Byte 0 picks the mode: bit 0 set = set records from the input instead of loading it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Logger.h"
#include "engine/platform/Application.h"
#include "engine/text/Utf8.h"
#include "launcher/records/ResourceRecord.h"
#include "fuzz/FuzzCheck.h"

using Resource::ResourceRecord;
namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

const fs::path& Root() {
    // Never destroyed: the exit handler below still needs it.
    static const fs::path& root = *new fs::path([] {
        vessa::Logger::SetStderrEnabled(false);
        fs::path r = fs::temp_directory_path() / ("fuzz_resource_record." + std::to_string(getpid()));
        fs::create_directories(r / "persistent");
        vessa::Application::SetPaths((r / "app").string(), (r / "persistent").string(), (r / "streaming").string(),
                                     (r / "cache").string());
        std::string data = (r / "data").string() + "/";
        ResourceRecord::SetDataDirectorySource([data] { return data; });
        ResourceRecord::Init();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        return r;
    }());
    return root;
}

Entries Current() {
    Entries out;
    for (const std::string& k : ResourceRecord::GetAllKeys()) out.emplace_back(k, *ResourceRecord::GetRecord(k));
    return out;
}

bool ValidUtf8(const std::string& s) { return vessa::Utf8::ReplaceInvalid(s) == s; }

// The record a file's bytes should load as, and whether the file should be gone afterwards.
Entries ExpectedLoad(const std::string& text, bool* deleted) {
    *deleted = true;
    if (text.empty()) return {};
    auto root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) return {};
    if (root.is_null()) {
        *deleted = false;
        return {};
    }
    if (!root.is_object()) return {};
    Entries out;
    for (auto& [k, v] : root.items()) {
        if (!v.is_string()) return {};
        out.emplace_back(k, v.get<std::string>());
    }
    *deleted = false;
    return out;
}

void SaveAndReload() {
    Entries saved = Current();
    FUZZ_CHECK(ResourceRecord::SaveRecordToDisk());
    ResourceRecord::ReloadDiskRecord();
    Entries loaded = Current();
    bool allValid = true;
    for (auto& [k, v] : saved) allValid = allValid && ValidUtf8(k) && ValidUtf8(v);
    if (allValid)
        FUZZ_CHECK(loaded == saved);
    else
        FUZZ_CHECK(loaded.size() <= saved.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Root();
    if (size < 1) return 0;
    const std::string file = ResourceRecord::recordFilePath;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    ResourceRecord::RemoveAllRecord();
    if (data[0] & 1) {
        // Records from the input: pairs of a length byte and that many bytes (an empty value removes).
        size_t at = 0;
        auto take = [&] {
            size_t n = at < body.size() ? uint8_t(body[at++]) % 24 : 0;
            n = std::min(n, body.size() - at);
            std::string s = body.substr(at, n);
            at += n;
            return s;
        };
        while (at < body.size()) {
            std::string k = take(), v = take();
            ResourceRecord::SetRecord(k, v);
            if (v.empty()) FUZZ_CHECK(!ResourceRecord::HasDownloadFileRecord(k));
            else FUZZ_CHECK(ResourceRecord::GetRecord(k) == v);
        }
    } else {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << body;
        }
        bool deleted = false;
        Entries want = ExpectedLoad(body, &deleted);
        ResourceRecord::ReloadDiskRecord();
        FUZZ_CHECK(Current() == want);
        FUZZ_CHECK(fs::exists(file) == !deleted);
    }
    SaveAndReload();
    // The load-error log grows by a block for every broken file: keep it from filling the disk.
    std::error_code ec;
    fs::remove(ResourceRecord::LoadErrorLogPath(), ec);
    (void)root;
    return 0;
}
