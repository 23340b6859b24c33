/*
 * Gathers log lines through a logger callback and draws them as one coloured, scrolling list.
 * Awake registers the callback, which hands its lines to Add, and Add trims the list from the
 * front. OnGUI draws whatever is held at that moment, and OnDestroy gives the callback back.
 */
#include "devtools/LogViewer.h"

#include "engine/imgui/GUILayout.h"
#include "engine/log/Logger.h"
#include "engine/platform/Screen.h"

using vessa::GUILayout;

void LogViewer::Awake() {
    // The first live viewer keeps the slot; a second one still collects lines of its own, but
    // Instance does not return it.
    if (!instance_) instance_ = this;
    // The handle, not `this`: a line logged while this component is being torn down finds it gone.
    vessa::Ref<LogViewer> self(this);
    callbackId_ = vessa::Logger::AddMainThreadCallback(
        [self](const std::string& condition, const std::string&, vessa::LogType type) {
            if (LogViewer* v = self.Get()) v->Add(type, condition);
        });
}

void LogViewer::OnDestroy() {
    if (callbackId_) vessa::Logger::RemoveCallback(callbackId_);
    callbackId_ = 0;
    // Only the holder clears the slot, so destroying a second viewer leaves the first one
    // reachable.
    if (instance_.Get() == this) instance_ = nullptr;
}

void LogViewer::Add(vessa::LogType type, const std::string& text) {
    lines_.push_back({type, text});
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

void LogViewer::OnGUI() {
    if (!show_) return;
    GUILayout::BeginArea(vessa::Rect(0, 0, static_cast<float>(vessa::Screen::width()),
                                     static_cast<float>(vessa::Screen::height())));
    GUILayout::BeginHorizontal();
    // Hiding takes effect at the next OnGUI call; this pass still runs to the end, which keeps the
    // Begin and End calls paired.
    if (GUILayout::Button("关闭", {GUILayout::Width(100), GUILayout::Height(50)})) show_ = false;
    if (GUILayout::Button("清空", {GUILayout::Width(100), GUILayout::Height(50)})) lines_.clear();
    GUILayout::EndHorizontal();
    vessa::GUIStyle style;
    style.set_fontSize(20);
    // The 60 taken off the screen height leave room for the row of buttons, 50 high, above the
    // list.
    scroll_ = GUILayout::BeginScrollView(scroll_, {GUILayout::Height(vessa::Screen::height() - 60.0f)});
    for (const Line& line : lines_) {
        switch (line.type) {
            case vessa::LogType::Error:
            case vessa::LogType::Assert:
            case vessa::LogType::Exception:
                style.normal.textColor = vessa::Color::red();
                break;
            case vessa::LogType::Warning:
                style.normal.textColor = vessa::Color::yellow();
                break;
            default:
                // One style serves every label, so white has to be set again or a plain line after
                // an error would stay red.
                style.normal.textColor = vessa::Color::white();
        }
        GUILayout::Label(line.text, style);
    }
    GUILayout::EndScrollView();
    GUILayout::EndArea();
}
