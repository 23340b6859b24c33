#include "engine/io/DownloadHandler.h"

namespace vessa {

const std::vector<uint8_t>& DownloadHandler::data() const {
    static const std::vector<uint8_t> kEmpty;
    return kEmpty;
}

std::string DownloadHandler::text() const {
    const auto& d = data();
    return std::string(d.begin(), d.end());
}

}  // namespace vessa
