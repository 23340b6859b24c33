// ReporterGUI: the small floating control window of the in-game log viewer, on the viewer's own
// object (it comes with the template "BaseRes/Reporter"). Collapsed it is one "展开" button; open it
// is a draggable window "Reporter" with "日志" (open the log list), "收起" (collapse) and "隐藏"
// (deactivate the viewer's object). While the viewer shows its list it draws nothing. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

class LogViewer;

class ReporterGUI : public vessa::Behaviour {
    VESSA_OBJECT(ReporterGUI, vessa::Behaviour)
public:
    bool isopen = false;
    vessa::Rect showBtnRect{10, 50, 150, 150};

    LogViewer* reporter() const { return reporter_.Get(); }

protected:
    void Awake() override;
    void OnGUI() override;

private:
    vessa::Ref<LogViewer> reporter_;
};
