// The packet buffer's readers over random bodies and random read sequences (including script-set
// read indices): no crash, no read outside the body.
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/log/Logger.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/WireSettings.h"

using namespace Game::Vek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (vessa::Logger::SetStderrEnabled(false), true);
    (void)quiet;
    if (size < 3) return 0;
    WireSettings::intStringMaxLen = (data[0] & 1) ? 4 : 2;
    WireSettings::intBytesDataMaxLen = (data[0] & 2) ? 4 : 2;
    size_t ops = data[1] % 32 + 1;
    auto body = vessa::MakeByteArray(data + 2, size - 2);
    ByteBuffer b(1, static_cast<int>(body->size()), body);
    for (size_t i = 0; i < ops; ++i) {
        uint8_t op = data[2 + (i % (size - 2))];
        switch (op % 12) {
            case 0: b.ReadBoolean(); break;
            case 1: b.ReadShort(); break;
            case 2: b.ReadInt(); break;
            case 3: b.ReadLong(); break;
            case 4: b.ReadString(); break;
            case 5: b.ReadBytes(); break;
            case 6: b.ReadUInt64String(); break;
            case 7: b.ReadDouble(); break;
            case 8: b.CanReadString(); b.CanReadBytes(); break;
            case 9: b.set_intReadIndex(0xFFFFFFF0u + op); break;
            case 10: b.set_intReadIndex(op); break;
            case 11: b.PrintDebugString(); break;
        }
    }
    b.Release();
    return 0;
}
