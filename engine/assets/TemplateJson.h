// Reads template JSON (docs/formats.md) into TemplateNode data. Refuses, with a reason, anything
// that is not that shape, nesting deeper than kMaxDepth, or more than kMaxNodes objects, so a hostile
// file can neither exhaust the stack nor make one load build millions of objects.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/TemplateNode.h"

namespace vessa {

class TemplateJson {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 100000;

    static std::optional<TemplateNode> Parse(std::string_view json, std::string* error = nullptr);
};

}  // namespace vessa
