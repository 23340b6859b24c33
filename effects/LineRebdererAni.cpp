/*
 * Start sizes and places the strip's points, and Update moves them each frame and writes them to
 * the line renderer. posDian carries the strip from frame to frame: point 0 is pinned to the
 * object, and each later point eases toward a spot one spacing past its predecessor, which the
 * same pass has already moved. Update does nothing while the renderer is unset or posDian is
 * empty.
 */
#include "effects/LineRebdererAni.h"

#include <cmath>

#include "effects/EffectRandom.h"
#include "engine//core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"

using namespace vessa;

void LineRebdererAni::Start() {
    lineR = GetComponent<LineRenderer>();
    LineRenderer* line = lineR.Get();
    if (!line) return;
    const int n = lengthOfLineRenderer > 0 ? lengthOfLineRenderer : 0;
    line->set_positionCount(n);
    posDian.assign(size_t(n), Vector3());
    if (n == 0) return;
    posDian[0] = transform()->position();
    // With 5 points and a DingDian of (0, 0, 8) the step is 2, so the last point lies 8 from the
    // first. One point skips the loop and so the division by zero.
    for (int i = 1; i < n; ++i) posDian[size_t(i)] = posDian[0] + DingDian / float(n - 1) * float(i);
    for (int i = 0; i < n; ++i) line->SetPosition(i, posDian[size_t(i)]);
}

void LineRebdererAni::Update() {
    LineRenderer* line = lineR.Get();
    if (!line || posDian.empty()) return;
    // A zero speed would hold each point's sine at a constant value.
    if (RaoDongSpeed == 0) RaoDongSpeed = 0.001f;
    Transform* t = transform();
    if (Follow) DingDian = t->forward() * DingDianJuli;
    posDian[0] = t->position();
    const size_t n = posDian.size();
    if (n > 1) {
        const Vector3 spacing = DingDian / float(n - 1);
        const Quaternion turn = DingDian.sqrMagnitude() > 1e-12f
                                    ? Quaternion::FromToRotation(Vector3::forward(), DingDian)
                                    : Quaternion::identity();
        // The clamp keeps a long frame from overshooting the target; 0.02 s at speed 3 closes 0.06
        // of the gap.
        const float ease = Mathf::Clamp01(Time::deltaTime() * GenSuiSpeed);
        const float clock = Time::time();
        const bool jitter = SuiJi != Vector3::zero();
        for (size_t i = 1; i < n; ++i) {
            // Adding the index shifts each point's phase by one radian, so the wobble runs along
            // the line as a wave.
            const float s = std::sin(clock * RaoDongSpeed + float(i));
            const Vector3 wobble(s * PingPong.x, s * PingPong.y, s * PingPong.z);
            const Vector3 target = posDian[i - 1] + spacing + turn * wobble;
            posDian[i] = Vector3::Lerp(posDian[i], target, ease);
            if (jitter) {
                Vector3 j(EffectRandom::Range(-SuiJi.x, SuiJi.x), EffectRandom::Range(-SuiJi.y, SuiJi.y),
                          EffectRandom::Range(-SuiJi.z, SuiJi.z));
                // The jitter goes into the stored point, so the next point in this pass and the
                // next frame both start from the shifted place.
                posDian[i] += turn * j;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) line->SetPosition(int(i), posDian[i]);
}
