#include "ui/TweenPosition.h"

void TweenPosition::Apply(float f) {
    vessa::Vector3 v = vessa::Vector3::Lerp(from, to, f);
    if (worldSpace)
        transform()->set_position(v);
    else
        transform()->set_localPosition(v);
}
