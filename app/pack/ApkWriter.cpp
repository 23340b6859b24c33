/*
 * Gathers named byte buffers and writes them out as one zip archive, with a separate helper that
 * writes a single plain file. Both writers fill a sibling path ending in ".tmp" and pass it to
 * MoveIntoPlace, so the target is untouched until the rename. Failures go through Fail, which
 * fills the message if the caller wants one and gives false for a direct return.
 */
#include "app/pack/ApkWriter.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace vessa::pack {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Appends to the full name ("game.apk" gives "game.apk.tmp"), which keeps the file in the target's
// own folder, since a rename may fail across file systems.
fs::path TempBeside(const fs::path& target) {
    fs::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

bool MoveIntoPlace(const fs::path& tmp, const fs::path& target, std::string* error) {
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (!ec) return true;
    fs::remove(tmp, ec);
    return Fail(error, "cannot move " + tmp.string() + " into place: " + ec.message());
}

}  // namespace

bool ApkWriter::Add(std::string name, std::vector<uint8_t> data, bool store) {
    if (Has(name)) return false;
    entries_.push_back({std::move(name), std::move(data), store});
    return true;
}

bool ApkWriter::Has(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

bool ApkWriter::Write(const fs::path& apk, std::string* error) const {
    const fs::path tmp = TempBeside(apk);
    std::error_code ec;
    fs::remove(tmp, ec);
    int code = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return Fail(error, "cannot create " + tmp.string());
    auto abandon = [&](const std::string& why) {
        // zip_discard also has to follow a failed zip_close, which leaves the handle open.
        zip_discard(z);
        fs::remove(tmp, ec);
        return Fail(error, why);
    };
    for (const Entry& e : entries_) {
        // libzip reads the buffer at zip_close; entries_ keeps it alive until then.
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        if (!src) return abandon("cannot add " + e.name);
        zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only on success, so here it is still ours to
            // free.
            zip_source_free(src);
            return abandon("cannot add " + e.name + ": " + zip_strerror(z));
        }
        if (e.store) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        return abandon("cannot write " + tmp.string() + ": " + why);
    }
    return MoveIntoPlace(tmp, apk, error);
}

bool WriteFileAtomically(const fs::path& target, const std::vector<uint8_t>& bytes, std::string* error) {
    const fs::path tmp = TempBeside(target);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out so that a full disk shows in the stream state; the destructor
        // would hide it.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return Fail(error, "cannot write " + tmp.string());
        }
    }
    return MoveIntoPlace(tmp, target, error);
}

}  // namespace vessa::pack
