// Reads a local file or a packaged file (an entry of an archive such as the APK) for a web request,
// in chunks, on the calling (worker) thread. A file that cannot be opened ends with
// ConnectionError "Cannot connect to destination host"; a read that succeeds reports response
// code 200. Packaged reads open their own archive handle, so a slow consumer never holds up other
// readers of the device's APK. Internal to engine/io.
#pragma once

#include "engine/io/FileUrl.h"
#include "engine/io/TransferSink.h"

namespace vessa {

class LocalTransfer {
public:
    static constexpr size_t kChunkSize = 64 * 1024;

    static TransferOutcome Run(const FileUrl& url, TransferSink& sink);
};

}  // namespace vessa
