// The asynchronous recompression of a bundle file into another form (by default the runtime LZ4
// form), done on a worker thread: done with a result code and a text saying what happened. The
// target is written to a temporary file and renamed into place, so a failure never leaves a
// half-written target, and the source may be the target itself.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/AsyncOperation.h"

namespace vessa {

enum class AssetBundleRecompressResult {
    Success = 0,
    SourceMissing,      // no such file
    SourceReadFailed,   // the file could not be read
    NotValidBundle,     // the bytes are not a bundle (or it is damaged)
    CrcMismatch,        // the caller's CRC does not match the bundle content
    UnsupportedMethod,  // no such target compression
    WriteFailed,        // the target could not be written or renamed into place
    Cancelled,          // the Player shut down first
};

inline std::string_view AssetBundleRecompressResultName(AssetBundleRecompressResult r) {
    switch (r) {
        case AssetBundleRecompressResult::Success:
            return "Success";
        case AssetBundleRecompressResult::SourceMissing:
            return "SourceMissing";
        case AssetBundleRecompressResult::SourceReadFailed:
            return "SourceReadFailed";
        case AssetBundleRecompressResult::NotValidBundle:
            return "NotValidBundle";
        case AssetBundleRecompressResult::CrcMismatch:
            return "CrcMismatch";
        case AssetBundleRecompressResult::UnsupportedMethod:
            return "UnsupportedMethod";
        case AssetBundleRecompressResult::WriteFailed:
            return "WriteFailed";
        case AssetBundleRecompressResult::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

class AssetBundleRecompressOperation : public AsyncOperation {
public:
    // Read these once done (main thread).
    bool success() const { return result_ == AssetBundleRecompressResult::Success; }
    AssetBundleRecompressResult result() const { return result_; }
    std::string_view resultName() const { return AssetBundleRecompressResultName(result_); }
    const std::string& humanReadableResult() const { return text_; }
    const std::string& inputPath() const { return input_; }
    const std::string& outputPath() const { return output_; }

private:
    friend class AssetBundle;
    AssetBundleRecompressResult result_ = AssetBundleRecompressResult::Cancelled;
    std::string text_ = "Recompression has not finished";
    std::string input_;
    std::string output_;
};

}  // namespace vessa
