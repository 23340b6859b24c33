// The receiving end of one transfer (an HTTP exchange or a file read), as the transfer code sees
// its web request. Called on the worker thread that runs the transfer. Internal to engine/io.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/io/WebRequestResult.h"

namespace vessa {

struct TransferOutcome {
    WebRequestResult result = WebRequestResult::ConnectionError;
    std::string error;
    long responseCode = 0;
};

class TransferSink {
public:
    virtual ~TransferSink() = default;
    // Headers of the final response (names in lower case), once they are complete.
    virtual void OnResponse(long code, std::map<std::string, std::string> headers) = 0;
    virtual void OnContentLength(uint64_t length) = 0;
    // False stops the transfer (the handler refused the data or the request was cancelled).
    virtual bool OnData(const uint8_t* data, size_t length) = 0;
    // Abort or a refusal is pending: the transfer should end as soon as it can.
    virtual bool Cancelled() const = 0;
    // A socket the transfer opened (open) or is about to close, so an abort can cut a blocking
    // wait on it short.
    virtual void OnSocket(int fd, bool open) = 0;
};

}  // namespace vessa
