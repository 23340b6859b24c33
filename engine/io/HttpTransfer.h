// One HTTP(S) GET or POST through libcurl on the calling (worker) thread: redirects followed up to a
// limit, request headers, an overall time-out, server certificates checked against the system's
// trust store or a given CA file, loopback never sent through a proxy. Reports the response and
// the body to a TransferSink and maps libcurl's outcome to the web request's results and texts.
// Internal to engine/io.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/TransferSink.h"

namespace vessa {

class HttpTransfer {
public:
    struct Options {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        int timeoutSeconds = 0;  // 0: none
        int redirectLimit = 32;
        std::string caCertificatePath;  // empty: the system's trust store
        bool post = false;              // POST `body` instead of GET
        const std::vector<uint8_t>* body = nullptr;
    };

    static TransferOutcome Run(const Options& options, TransferSink& sink);

    // "Not Found" for 404 and the like; empty for codes it does not know.
    static const char* ReasonPhrase(long code);
};

}  // namespace vessa
