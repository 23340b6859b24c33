#include "ui/TweenRotation.h"

void TweenRotation::Apply(float f) {
    vessa::Vector3 v = vessa::Vector3::Lerp(from, to, f);
    if (worldSpace)
        transform()->set_eulerAngles(v);
    else
        transform()->set_localEulerAngles(v);
}
