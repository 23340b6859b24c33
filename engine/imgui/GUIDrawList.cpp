#include "engine/imgui/GUIDrawList.h"

#include "engine/imgui/GUIFrame.h"

namespace vessa {

// Read without beginning a pass: reading the list must not count as drawing.
namespace {
GUIFrame& Peek() { return GUIFrame::Peek(); }
}  // namespace

const std::vector<GUIDrawCommand>& GUIDrawList::lastFrame() { return Peek().published; }
int GUIDrawList::lastFrameNumber() { return Peek().publishedFrame; }
const std::vector<GUIDrawCommand>& GUIDrawList::current() { return Peek().draws; }

const GUIDrawCommand* GUIDrawList::Find(GUIDrawKind kind, std::string_view text) {
    for (const auto& c : lastFrame())
        if (c.kind == kind && c.text == text) return &c;
    return nullptr;
}

}  // namespace vessa
