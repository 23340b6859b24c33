#include "engine/assets/RenderLedger.h"

#include <map>
#include <unordered_map>

#include "engine/core/Object.h"

namespace vessa {

namespace {
struct Entry {
    RenderResourceKind kind;
    std::string maker;
};
struct State {
    // Keyed by (kind, id): a temporary is also a target object, booked twice under its two kinds.
    std::unordered_map<long long, Entry> live;
    std::vector<std::string> makers;
};
State& S() {
    static State s;
    return s;
}
long long Key(RenderResourceKind kind, int id) {
    return (static_cast<long long>(kind) << 32) | static_cast<unsigned>(id);
}
void Prune() {
    std::erase_if(S().live, [](auto& kv) {
        return Object::FindByInstanceID(static_cast<int>(kv.first & 0xffffffffLL)) == nullptr;
    });
}
}  // namespace

void RenderLedger::Track(RenderResourceKind kind, int instanceId) {
    S().live[Key(kind, instanceId)] = Entry{kind, currentMaker()};
}

void RenderLedger::Untrack(RenderResourceKind kind, int instanceId) {
    S().live.erase(Key(kind, instanceId));
}

int RenderLedger::Count(RenderResourceKind kind) {
    Prune();
    int n = 0;
    for (auto& [k, e] : S().live) n += e.kind == kind;
    return n;
}

int RenderLedger::Count(RenderResourceKind kind, std::string_view maker) {
    Prune();
    int n = 0;
    for (auto& [k, e] : S().live) n += e.kind == kind && e.maker == maker;
    return n;
}

std::string_view RenderLedger::KindName(RenderResourceKind kind) {
    switch (kind) {
        case RenderResourceKind::Material:
            return "Material";
        case RenderResourceKind::Target:
            return "Target";
        case RenderResourceKind::Temporary:
            return "Temporary";
        case RenderResourceKind::CommandBuffer:
            return "CommandBuffer";
        case RenderResourceKind::Mesh:
            return "Mesh";
    }
    return "Unknown";
}

std::string RenderLedger::Text() {
    Prune();
    std::map<int, std::map<std::string, int>> byKind;
    for (auto& [k, e] : S().live) ++byKind[static_cast<int>(e.kind)][e.maker];
    std::string out;
    for (auto& [kind, makers] : byKind) {
        int total = 0;
        std::string parts;
        for (auto& [m, n] : makers) {
            total += n;
            parts += (parts.empty() ? "" : ", ") + m + " " + std::to_string(n);
        }
        if (!out.empty()) out += '\n';
        out += std::string(KindName(static_cast<RenderResourceKind>(kind))) + " " + std::to_string(total) +
               " (" + parts + ")";
    }
    return out;
}

const std::string& RenderLedger::currentMaker() {
    static const std::string none = "unattributed";
    auto& m = S().makers;
    return m.empty() ? none : m.back();
}

void RenderLedger::ResetForTests() {
    S().live.clear();
}

RenderLedger::MakerScope::MakerScope(std::string maker) {
    S().makers.push_back(std::move(maker));
}
RenderLedger::MakerScope::~MakerScope() {
    S().makers.pop_back();
}

}  // namespace vessa
