#include "tests/support/TestDevice.h"

#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vessa::test {

namespace {

std::string TempRoot() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

}  // namespace

TestDevice::TestDevice() {
    std::string tmpl = TempRoot() + "/vessa-device-XXXXXX";
    if (const char* dir = ::mkdtemp(tmpl.data())) folder_ = dir;
}

TestDevice::~TestDevice() {
    if (keep_ || folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string TestDevice::apkPath() const {
    std::string name = settings_.contains("apk") && settings_["apk"].is_string()
                           ? settings_["apk"].get<std::string>()
                           : "base.apk";
    return folder_ + "/" + name;
}

TestDevice& TestDevice::AddPackagedFile(std::string relativePath, std::string content) {
    return AddApkEntry("assets/" + relativePath, std::move(content));
}

TestDevice& TestDevice::AddApkEntry(std::string entryName, std::string content, bool store) {
    entries_.emplace_back(std::move(entryName), std::make_pair(std::move(content), store));
    return *this;
}

bool TestDevice::WriteSettingsText(const std::string& text) {
    if (folder_.empty()) return false;
    std::ofstream out(folder_ + "/device.json", std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool TestDevice::Write(bool withApk) {
    if (folder_.empty() || !WriteSettingsText(settings_.dump(2))) return false;
    if (!withApk) return true;
    std::string path = apkPath();
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (auto& [name, entry] : entries_) {
        auto& [content, store] = entry;
        // libzip reads the buffer at zip_close, so it must stay alive until then (entries_ does).
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        if (!src) {
            zip_discard(z);
            return false;
        }
        zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        if (store) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (entries_.empty()) {
        // An archive with no entries is not written by libzip; give it a manifest.
        static const char kManifest[] = "<manifest/>";
        zip_source_t* src = zip_source_buffer(z, kManifest, sizeof kManifest - 1, 0);
        if (!src || zip_file_add(z, "AndroidManifest.xml", src, ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

}  // namespace vessa::test
