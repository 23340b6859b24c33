// ZlibStreamForms: the stream forms of ZlibCompress for scripts (ZlibCompress.CompressStream,
// DecompressStream and DecompressStreamToFile), over System.IO.Stream. The zlib work is
// ZlibCompress's own (launcher/log); this class feeds it a script stream through a read buffer and
// hands the result back as a System.IO.Stream (a MemoryStream positioned at its end: rewind before
// reading). They live here because System.IO.Stream belongs to the script runtime. Failures are
// results, as in ZlibCompress: none (nil) or false, nothing logged. Main thread.
#pragma once

#include <memory>
#include <string>

#include "script_runtime/Stream.h"

namespace lua {
class Registry;
}

class ZlibStreamForms {
public:
    // Everything readable from `input`, deflated (inflated) into a new memory stream; none on any
    // failure (a stream that cannot be read, data that is not one complete zlib stream).
    static std::shared_ptr<System::IO::Stream> CompressStream(System::IO::Stream& input);
    static std::shared_ptr<System::IO::Stream> DecompressStream(System::IO::Stream& input);
    // The stream's remaining bytes inflated into the file; false when that fails; a target that
    // cannot be created throws ZlibCompress::Error. The stream is closed afterwards in every case.
    static bool DecompressStreamToFile(System::IO::Stream& input, const std::string& DecompressFileName);

    // Adds the three to the scripts' ZlibCompress table.
    static void Register(lua::Registry& reg);
};
