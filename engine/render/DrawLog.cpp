#include "engine/render/DrawLog.h"

#include "engine/core/Object.h"

namespace vessa {

namespace {
struct State {
    RecordLevel level = RecordLevel::Full;
    std::vector<DrawLogEntry> entries;
    int dropped = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

RecordLevel DrawLog::level() {
    return S().level;
}
void DrawLog::set_level(RecordLevel level) {
    S().level = level;
}

void DrawLog::Append(DrawLogEntry entry) {
    State& s = S();
    if (s.level == RecordLevel::Off) return;
    if (s.entries.size() >= kMaxEntries) {
        ++s.dropped;
        return;
    }
    s.entries.push_back(std::move(entry));
}

const std::vector<DrawLogEntry>& DrawLog::entries() {
    return S().entries;
}
int DrawLog::dropped() {
    return S().dropped;
}

void DrawLog::Clear() {
    S().entries.clear();
    S().dropped = 0;
}

const char* DrawLog::KindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::Copy:
            return "Copy";
        case DrawKind::Blit:
            return "Blit";
        case DrawKind::DepthCopy:
            return "DepthCopy";
        case DrawKind::Command:
            return "Command";
        case DrawKind::Resolve:
            return "Resolve";
    }
    return "?";
}

std::string DrawLogEntry::Text() const {
    std::string s = DrawLog::KindName(kind);
    if (!what.empty()) s += " " + what;
    if (pass >= 0) s += ":" + std::to_string(pass);
    if (kind == DrawKind::Command) return s;
    std::string dest = "screen";
    if (destinationId) {
        Object* o = Object::FindByInstanceID(destinationId);
        dest = (o ? o->name() : std::string("<destroyed>")) + "#" + std::to_string(destinationId);
    }
    s += " -> " + dest + " = " + ContentText(content);
    return s;
}

std::string DrawLog::Text() {
    std::string out;
    for (auto& e : S().entries) {
        out += e.Text();
        out += '\n';
    }
    return out;
}

}  // namespace vessa
