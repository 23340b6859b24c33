// fuzz_template_json: any text as template JSON. Oracle: a text the reader accepts is written back
// by TemplateJson::Write, and that JSON reads back as the same template data (every value kind:
// records, lists, references, asset references, curves, gradients), and writing it again gives the
// same text. A text the reader refuses gives a reason. Nothing may crash or recurse without bound.
//
// Seeds (fuzz/corpus/fuzz_template_json/) are small templates holding every value kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/TemplateJson.h"
#include "fuzz/FuzzCheck.h"

using namespace vessa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto first = TemplateJson::Parse(text, &error);
    if (!first) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string written = TemplateJson::Write(*first);
    std::string error2;
    auto second = TemplateJson::Parse(written, &error2);
    FUZZ_CHECK(second.has_value());
    FUZZ_CHECK(*first == *second);
    FUZZ_CHECK(TemplateJson::Write(*second) == written);
    return 0;
}
