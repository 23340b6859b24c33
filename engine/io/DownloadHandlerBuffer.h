// The default download handler: keeps the whole body in memory. The web request fills it on its
// worker thread (no frame is needed); read data() once the request is done.
#pragma once

#include "engine/io/DownloadHandler.h"

namespace vessa {

class DownloadHandlerBuffer final : public DownloadHandler {
public:
    bool ReceiveData(const uint8_t* data, size_t length) override;
    void ReceiveContentLength(uint64_t contentLength) override;
    const std::vector<uint8_t>& data() const override { return data_; }

private:
    std::vector<uint8_t> data_;
};

}  // namespace vessa
