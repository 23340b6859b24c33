// LogViewer: the client's own in-game log viewer, the component the built-in template
// "BaseRes/Reporter" carries. From its first activation until it is destroyed it keeps the most
// recent engine log lines of the main thread (kMaxLines, oldest dropped first). While shown it
// covers the screen with the immediate-mode GUI: a row of buttons ("关闭" hides it, "清空" empties
// the list) and a scroll view with one label per line, errors and exceptions in red, warnings in
// yellow. The overlays use only Instance, show, ShowLogs and its object. Main thread.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/log/LogType.h"
#include "engine/math/Vector2.h"

class LogViewer : public vessa::Behaviour {
    VESSA_OBJECT(LogViewer, vessa::Behaviour)
public:
    static constexpr size_t kMaxLines = 300;

    struct Line {
        vessa::LogType type;
        std::string text;
    };

    // The live viewer (from its first activation to its destruction), or none.
    static LogViewer* Instance() { return instance_.Get(); }

    bool show() const { return show_; }
    // Opens the log list.
    void ShowLogs() { show_ = true; }
    void Hide() { show_ = false; }
    void Clear() { lines_.clear(); }
    const std::deque<Line>& lines() const { return lines_; }

protected:
    void Awake() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    static inline vessa::Ref<LogViewer> instance_;
    void Add(vessa::LogType type, const std::string& text);

    std::deque<Line> lines_;
    bool show_ = false;
    int callbackId_ = 0;
    vessa::Vector2 scroll_;
};
