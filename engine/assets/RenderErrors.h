// The error list of the render model: every contract violation of the render code (a 0-sized or
// negative target, a double or foreign release of a temporary, a stale or released temporary read by
// a draw, a pass out of range, a blit whose source is its destination, an undeclared property or
// keyword while strict) adds one entry here and the offending call does nothing harmful. Tests
// assert the list empty, or find the one entry they provoked. The list keeps the first kMaxEntries
// entries and counts the rest, so a fault repeated every frame cannot grow it without end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vessa {

enum class RenderErrorKind {
    ZeroSizedTarget,
    DoubleRelease,
    ForeignRelease,
    StaleTemporary,
    ReleasedTextureRead,
    PassOutOfRange,
    SourceIsDestination,
    UndeclaredProperty,
    UndeclaredKeyword,
    RenderNestingTooDeep,  // a camera render nested deeper than Camera::kMaxNesting
    InstanceLimit,         // an instanced draw of more than Graphics::kMaxInstances
    InstancingUnsupported, // an instanced draw without device support or with a material not instancing
};

struct RenderError {
    RenderErrorKind kind;
    std::string detail;
    int frame = 0;
};

class RenderErrors {
public:
    static constexpr size_t kMaxEntries = 256;

    static void Add(RenderErrorKind kind, std::string detail);
    static const std::vector<RenderError>& entries();
    // Entries beyond kMaxEntries that were counted but not kept.
    static int dropped();
    static void Clear();
    static bool empty() { return entries().empty() && dropped() == 0; }
    // "StaleTemporary: ..." lines joined by newlines (for test failure messages).
    static std::string Text();
    static std::string_view KindName(RenderErrorKind kind);

    // Strict mode: properties and keywords a material's shader does not declare are errors. Off by
    // default (the client's shaders come from game bundles and may carry more than they declare).
    static bool strict();
    static void set_strict(bool on);
};

}  // namespace vessa
