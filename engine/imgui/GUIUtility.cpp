#include "engine/imgui/GUIUtility.h"

#include <cmath>

#include "engine/imgui/GUIFrame.h"

namespace vessa {

int GUIUtility::GetControlID(FocusType) { return GUIFrame::Get().nextId++; }
int GUIUtility::hotControl() { return GUIFrame::Peek().hot; }
void GUIUtility::set_hotControl(int id) { GUIFrame::Peek().hot = id; }
int GUIUtility::keyboardControl() { return GUIFrame::Peek().keyboard; }
void GUIUtility::set_keyboardControl(int id) { GUIFrame::Peek().keyboard = id; }

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
    GUIFrame& f = GUIFrame::Get();
    Matrix4x4 m = Matrix4x4::Translate(Vector3(pivot.x, pivot.y, 0)) * Matrix4x4::Scale(Vector3(scale.x, scale.y, 1)) *
                  Matrix4x4::Translate(Vector3(-pivot.x, -pivot.y, 0));
    f.matrix = m * f.matrix;
}

void GUIUtility::RotateAroundPivot(float angle, const Vector2& pivot) {
    GUIFrame& f = GUIFrame::Get();
    Matrix4x4 m = Matrix4x4::Translate(Vector3(pivot.x, pivot.y, 0)) *
                  Matrix4x4::Rotate(Quaternion::Euler(0, 0, angle)) * Matrix4x4::Translate(Vector3(-pivot.x, -pivot.y, 0));
    f.matrix = m * f.matrix;
}

Vector2 GUIUtility::GUIToScreenPoint(const Vector2& p) {
    GUIFrame& f = GUIFrame::Get();
    Vector2 o = f.Offset();
    Vector3 s = f.matrix.MultiplyPoint3x4(Vector3(p.x + o.x, p.y + o.y, 0));
    return Vector2(s.x, s.y);
}

Vector2 GUIUtility::ScreenToGUIPoint(const Vector2& p) {
    GUIFrame& f = GUIFrame::Get();
    Vector3 g = f.matrix.inverse().MultiplyPoint3x4(Vector3(p.x, p.y, 0));
    Vector2 o = f.Offset();
    return Vector2(g.x - o.x, g.y - o.y);
}

}  // namespace vessa
