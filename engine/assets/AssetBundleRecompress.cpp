// Recompression of bundle files: read, check, rewrite in the asked form, write to a temporary file
// beside the target and rename it into place. Runs on a worker thread; touches no engine objects.
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"

namespace vessa {

namespace {
using Result = AssetBundleRecompressResult;

struct RecompressState {
    std::string input, output;
    BundleCompression method;
    uint32_t crc;
    Result result = Result::Cancelled;
    std::string text;
};

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    static std::atomic<unsigned> counter{0};
    std::string tmp = path + ".tmp" + std::to_string(counter.fetch_add(1));
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = "cannot create '" + tmp + "'";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        why = "cannot write '" + path + "'";
        std::filesystem::remove(tmp, ec);
    }
    return ok;
}

void Recompress(RecompressState& s, const std::atomic<bool>& cancel) {
    auto done = [&](Result r, std::string text) {
        s.result = r;
        s.text = std::move(text);
    };
    if (s.method != BundleCompression::Uncompressed && s.method != BundleCompression::LZ4 &&
        s.method != BundleCompression::LZ4Runtime)
        return done(Result::UnsupportedMethod,
                    "Unsupported target compression " + std::to_string(int(s.method)));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(s.input, ec))
        return done(Result::SourceMissing, "Source file not found: " + s.input);
    std::string error;
    auto bytes = BundleReader::ReadAllBytes(s.input, &error, {}, &cancel);
    if (cancel) return done(Result::Cancelled, "Recompression was cancelled");
    if (!bytes)
        return done(Result::SourceReadFailed, "Source file cannot be read: " + s.input + ": " + error);
    auto image = BundleReader::Read(std::move(*bytes), &error, {}, &cancel);
    if (cancel) return done(Result::Cancelled, "Recompression was cancelled");
    if (!image) return done(Result::NotValidBundle, "Source is not a valid bundle: " + error);
    if (s.crc != 0 && BundleReader::Crc32(image->payload()) != s.crc)
        return done(Result::CrcMismatch, "Bundle content CRC does not match " + std::to_string(s.crc));
    auto out = BundleWriter::Rewrite(*image, s.method, &error);
    if (out.empty()) return done(Result::WriteFailed, "Bundle cannot be rewritten: " + error);
    if (cancel) return done(Result::Cancelled, "Recompression was cancelled");
    if (!WriteFileAtomically(s.output, out, error)) return done(Result::WriteFailed, "Target " + error);
    done(Result::Success,
         "Recompressed " + s.input + " to " + std::string(BundleCompressionName(s.method)) + " form");
}
}  // namespace

std::shared_ptr<AssetBundleRecompressOperation> AssetBundle::RecompressAssetBundleAsync(
    const std::string& inputPath, const std::string& outputPath, BundleCompression method, uint32_t crc,
    int priority) {
    auto op = std::make_shared<AssetBundleRecompressOperation>();
    op->priority = priority;
    op->input_ = inputPath;
    op->output_ = outputPath;
    auto state = std::make_shared<RecompressState>();
    state->input = inputPath;
    state->output = outputPath;
    state->method = method;
    state->crc = crc;
    AsyncOperation* progressSink = op.get();
    AssetWorker::Run(
        [state, progressSink](const std::atomic<bool>& cancel) {
            Recompress(*state, cancel);
            progressSink->SetProgress(0.95f);
        },
        [state, op](bool cancelled) {
            // A job stopped at shut-down may still have finished its work; report what happened.
            op->result_ = state->result;
            op->text_ = state->text.empty() ? "Recompression was cancelled" : state->text;
            (void)cancelled;
            op->MarkDone();
        });
    return op;
}

}  // namespace vessa
