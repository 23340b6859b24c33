#include "ui/TweenScale.h"

void TweenScale::Apply(float f) {
    transform()->set_localScale(vessa::Vector3::Lerp(from, to, f));
}
