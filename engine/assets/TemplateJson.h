// Reads template JSON (docs/formats.md) into TemplateNode data, and writes it back. Parse refuses,
// with a reason, anything that is not that shape, objects or values nested deeper than kMaxDepth,
// more than kMaxNodes objects, or numbers a float cannot hold where the engine keeps floats (pose,
// curve and gradient keys), so a hostile file can neither exhaust the stack nor make one load build
// millions of objects. Write gives the JSON that Parse reads back into the same data (field order
// within one component follows name order, as JSON objects have no order of their own).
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
    static std::string Write(const TemplateNode& root);
};

}  // namespace vessa
