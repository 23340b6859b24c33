#include "ui/TweenTransform.h"

void TweenTransform::Apply(float f) {
    vessa::Transform* t = transform();
    if (bTweenPosition) {
        vessa::Vector3 p = vessa::Vector3::Lerp(fromPosition, toPosition, f);
        if (worldSpace)
            t->set_position(p);
        else
            t->set_localPosition(p);
    }
    if (bTweenRotation) {
        vessa::Vector3 r = vessa::Vector3::Lerp(fromRotation, toRotation, f);
        if (worldSpace)
            t->set_eulerAngles(r);
        else
            t->set_localEulerAngles(r);
    }
    if (bTweenScale) t->set_localScale(vessa::Vector3::Lerp(fromScale, toScale, f));
}
