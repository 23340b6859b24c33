#include "engine/assets/RenderErrors.h"

#include "engine/time/Time.h"

namespace vessa {

namespace {
struct State {
    std::vector<RenderError> entries;
    int dropped = 0;
    bool strict = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void RenderErrors::Add(RenderErrorKind kind, std::string detail) {
    State& s = S();
    if (s.entries.size() >= kMaxEntries) {
        ++s.dropped;
        return;
    }
    s.entries.push_back({kind, std::move(detail), Time::frameCount()});
}

const std::vector<RenderError>& RenderErrors::entries() {
    return S().entries;
}
int RenderErrors::dropped() {
    return S().dropped;
}

void RenderErrors::Clear() {
    S().entries.clear();
    S().dropped = 0;
}

std::string_view RenderErrors::KindName(RenderErrorKind kind) {
    switch (kind) {
        case RenderErrorKind::ZeroSizedTarget:
            return "ZeroSizedTarget";
        case RenderErrorKind::DoubleRelease:
            return "DoubleRelease";
        case RenderErrorKind::ForeignRelease:
            return "ForeignRelease";
        case RenderErrorKind::StaleTemporary:
            return "StaleTemporary";
        case RenderErrorKind::ReleasedTextureRead:
            return "ReleasedTextureRead";
        case RenderErrorKind::PassOutOfRange:
            return "PassOutOfRange";
        case RenderErrorKind::SourceIsDestination:
            return "SourceIsDestination";
        case RenderErrorKind::UndeclaredProperty:
            return "UndeclaredProperty";
        case RenderErrorKind::UndeclaredKeyword:
            return "UndeclaredKeyword";
        case RenderErrorKind::RenderNestingTooDeep:
            return "RenderNestingTooDeep";
        case RenderErrorKind::InstanceLimit:
            return "InstanceLimit";
        case RenderErrorKind::InstancingUnsupported:
            return "InstancingUnsupported";
    }
    return "Unknown";
}

std::string RenderErrors::Text() {
    std::string out;
    for (auto& e : S().entries) {
        if (!out.empty()) out += '\n';
        out += std::string(KindName(e.kind)) + ": " + e.detail;
    }
    if (S().dropped) out += "\n(" + std::to_string(S().dropped) + " more)";
    return out;
}

bool RenderErrors::strict() {
    return S().strict;
}
void RenderErrors::set_strict(bool on) {
    S().strict = on;
}

}  // namespace vessa
