#include "net/transport/FrameReassembler.h"

#include "launcher/log/ZlibCompress.h"
#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/bytes/WireSettings.h"

namespace Game::Vek {

void FrameReassembler::Reset() {
    if (m_recvBody) ByteMemoryCache::PushBytes(m_recvBody);
    m_recvBody.reset();
    m_intCmd = 0;
    m_intBodyLen = 0;
    m_isZip = false;
    m_recvOffset = m_recvSize = 0;
}

FrameReassembler::Result FrameReassembler::Next(Source& src, std::shared_ptr<ByteBuffer>* packet,
                                                std::string* error) {
    int avail = src.Available();
    if (avail < 0) {
        *error = "socket closed";
        return Result::Error;
    }
    if (m_intCmd == 0) {
        int headLen = WireSettings::intRecvHeadLen;
        int cmdWidth = WireSettings::intCmdBytesLen == 2 ? 2 : 4;
        if (headLen < 5 + cmdWidth) headLen = 5 + cmdWidth;  // the fields must fit in the header
        if (avail < headLen) return Result::NeedMore;
        uint8_t head[16];
        if (headLen > static_cast<int>(sizeof head)) {
            *error = "receive header length too large";
            return Result::Error;
        }
        if (!src.Receive(head, static_cast<size_t>(headLen), error)) return Result::Error;
        int32_t total = static_cast<int32_t>(ByteArrayHelper::GetBE(head, 4));
        uint32_t cmd = static_cast<uint32_t>(ByteArrayHelper::GetBE(head + 4, cmdWidth));
        bool zip = head[4 + cmdWidth] != 0;
        if (total < headLen || total > WireSettings::intMaxRecvFrameLen) {
            *error = "bad frame length " + std::to_string(total);
            return Result::Error;
        }
        int bodyLen = total - headLen;
        if (cmd == 0) {
            if (bodyLen > 0) {
                *error = "frame with command 0 and a body";
                return Result::Error;
            }
            return Result::NeedMore;  // an empty reserved frame carries nothing
        }
        m_intCmd = cmd;
        m_isZip = zip;
        m_intBodyLen = bodyLen;
        m_recvBody = ByteMemoryCache::GetBytes(bodyLen);
        m_recvOffset = 0;
        m_recvSize = bodyLen;
        avail -= headLen;
    }
    if (avail < m_recvSize) {
        if (avail > 0) {
            if (!src.Receive(m_recvBody->data() + m_recvOffset, static_cast<size_t>(avail), error)) return Result::Error;
            m_recvOffset += avail;
            m_recvSize -= avail;
        }
        return Result::NeedMore;
    }
    if (m_recvSize > 0 &&
        !src.Receive(m_recvBody->data() + m_recvOffset, static_cast<size_t>(m_recvSize), error))
        return Result::Error;
    m_recvOffset += m_recvSize;
    m_recvSize = 0;
    vessa::ByteArray body = std::move(m_recvBody);
    int bodyLen = m_intBodyLen;
    uint32_t cmd = m_intCmd;
    bool zip = m_isZip;
    m_recvBody.reset();
    m_intCmd = 0;
    m_intBodyLen = 0;
    m_isZip = false;
    if (zip) {
        Zlib::ZlibCompress::Bytes inflated;
        bool ok = Zlib::ZlibCompress::DecompressCapped(body->data(), static_cast<size_t>(bodyLen),
                                                       static_cast<size_t>(WireSettings::intMaxRecvFrameLen.load()),
                                                       inflated);
        ByteMemoryCache::PushBytes(body);
        if (!ok) {
            *error = "compressed body of command " + std::to_string(cmd) + " does not inflate";
            return Result::Error;
        }
        bodyLen = static_cast<int>(inflated.size());
        body = std::make_shared<vessa::Bytes>(std::move(inflated));
    }
    *packet = std::make_shared<ByteBuffer>(cmd, bodyLen, std::move(body));
    return Result::Packet;
}

}  // namespace Game::Vek
