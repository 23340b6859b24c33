#include "engine/imgui/Event.h"

#include "engine/imgui/GUIFrame.h"

namespace vessa {

Event* Event::current() { return &GUIFrame::Get().event; }

bool Event::isMouse() const {
    return rawType_ == EventType::MouseDown || rawType_ == EventType::MouseUp || rawType_ == EventType::MouseMove ||
           rawType_ == EventType::MouseDrag || rawType_ == EventType::ScrollWheel;
}

}  // namespace vessa
