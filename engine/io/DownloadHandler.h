// Receives the body of a WebRequest. Subclasses stream it somewhere of their own (a file, a
// decoder); DownloadHandlerBuffer, the default, keeps it in memory. For a subclass the web request
// calls these on the main thread, in the frame's message step, in transfer order: the content
// length once the response says it, then each chunk, then CompleteContent once the whole body
// arrived with success (not after an error or an abort). ReceiveData returning false (or throwing)
// stops the transfer and the request ends with DataProcessingError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vessa {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    virtual bool ReceiveData(const uint8_t* data, size_t length) = 0;
    virtual void ReceiveContentLength(uint64_t contentLength) {}
    virtual void CompleteContent() {}

    // The whole body, for handlers that keep it (empty otherwise).
    virtual const std::vector<uint8_t>& data() const;
    std::string text() const;
};

}  // namespace vessa
