// LineRebdererAni: animates a line strip (a beam, lightning) on the object's line renderer: the
// points follow the object and each other toward an even spacing along DingDian (or the object's
// forward axis with Follow), easing at GenSuiSpeed, with a sine wobble and a random jitter per axis.
// The wobble and jitter are turned by the line's own direction (DingDian), so their orientation
// does not depend on where the object stands; a zero DingDian leaves them unturned. A line of one
// point or none has no spacing to keep: its only point follows the object.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

class LineRebdererAni : public vessa::Behaviour {
    VESSA_OBJECT(LineRebdererAni, vessa::Behaviour)
public:
    LineRebdererAni() = default;
    LineRebdererAni(const LineRebdererAni&) = default;

    int lengthOfLineRenderer = 20;
    vessa::Vector3 DingDian;
    vessa::Vector3 SuiJi;
    vessa::Vector3 PingPong;
    float GenSuiSpeed = 3;
    float RaoDongSpeed = 0.1f;
    bool Follow = false;
    float DingDianJuli = 1;
    vessa::Ref<vessa::LineRenderer> lineR;
    std::vector<vessa::Vector3> posDian;

    void Start() override;
    void Update() override;
};
