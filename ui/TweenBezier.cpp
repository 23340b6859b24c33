#include "ui/TweenBezier.h"

void TweenBezier::Apply(float f) {
    vessa::Vector3 v;
    float u = 1 - f;
    if (BesizerType == Method::Quad)
        v = from * (u * u) + ControlPoint1 * (2 * f * u) + to * (f * f);
    else
        v = from * (u * u * u) + ControlPoint1 * (3 * f * u * u) + ControlPoint2 * (3 * f * f * u) +
            to * (f * f * f);
    if (worldSpace)
        transform()->set_position(v);
    else
        transform()->set_localPosition(v);
}
