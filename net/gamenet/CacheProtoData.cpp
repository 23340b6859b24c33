#include "net/gamenet/CacheProtoData.h"

#include <utility>

namespace Game::Vek {

CacheProtoData::CacheProtoData(uint32_t cmd_, std::shared_ptr<ByteBuffer> buffer_)
    : cmd(cmd_), buffer(std::move(buffer_)) {}

void CacheProtoData::Clear(bool releaseBuff) {
    cmd = 0;
    if (releaseBuff && buffer) buffer->Release();
    buffer.reset();
}

}  // namespace Game::Vek
