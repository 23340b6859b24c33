/*
 * Draws a lone button or a draggable window, depending on isopen. Both take their position from
 * showBtnRect, and the window call writes the moved rectangle back, so the collapsed button
 * appears where the window was left. The viewer is looked up once in Awake and held by reference,
 * so each use tests that it still exists.
 */
#include "devtools/ReporterGUI.h"

#include "devtools/LogViewer.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUI.h"
#include "engine/platform/Screen.h"

using vessa::GUI;
using vessa::Rect;

void ReporterGUI::Awake() {
    reporter_ = GetComponent<LogViewer>();
}

void ReporterGUI::OnGUI() {
    LogViewer* viewer = reporter_.Get();
    if (viewer && viewer->show()) return;  // the viewer draws its list itself
    if (!isopen) {
        if (GUI::Button(Rect(showBtnRect.x, showBtnRect.y, 50, 50), "展开")) isopen = true;
        return;
    }
    showBtnRect = GUI::Window(
        0, showBtnRect,
        [this](int) {
            if (GUI::Button(Rect(10, 30, 50, 50), "日志")) {
                if (LogViewer* v = reporter_.Get()) v->ShowLogs();
            }
            if (GUI::Button(Rect(70, 30, 50, 50), "收起")) isopen = false;
            if (GUI::Button(Rect(10, 90, 50, 50), "隐藏")) {
                if (LogViewer* v = reporter_.Get()) v->gameObject()->SetActive(false);
            }
            // The drag area covers the buttons too, so it comes last and lets them take the mouse
            // first.
            GUI::DragWindow(Rect(0, 0, static_cast<float>(vessa::Screen::width()),
                                 static_cast<float>(vessa::Screen::height())));
        },
        "Reporter");
}
