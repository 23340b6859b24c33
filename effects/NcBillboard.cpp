/*
 * Orients an object to the main camera in a fixed order: facing, front-axis correction, stand-up
 * constraint, extra turn. Each step works on the rotation left by the one before, so the order
 * matters. OnEnable draws the random roll and orients at once with a zero frame time; Update
 * repeats the same steps with the real one.
 */
#include "effects/NcBillboard.h"

#include "effects/EffectRandom.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace vessa;

namespace Game::Plugin {

namespace {
Vector3 AxisOf(NcBillboard::AXIS a) {
    switch (a) {
        case NcBillboard::AXIS::Y:
            return Vector3::up();
        case NcBillboard::AXIS::Z:
            return Vector3::forward();
        default:
            return Vector3::right();  // any other value counts as x
    }
}
}  // namespace

void NcBillboard::OnEnable() {
    m_fRndValue = EffectRandom::Range(0, 360);
    Orient(0);
}

void NcBillboard::Orient(float dt) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform* t = transform();
    const Quaternion camRot = cam->transform()->rotation();
    // Read before LookAt replaces the rotation; the object's own up would otherwise be lost.
    const Vector3 up = m_bFixedObjectUp ? t->up() : camRot * Vector3::up();
    if (m_bCameraLookAt) {
        t->LookAt(cam->transform()->position(), up);
    } else {
        // The target is offset from the object itself, so the facing depends on the camera's
        // rotation and not on its position.
        t->LookAt(t->position() + camRot * Vector3::back(), up);
    }
    switch (m_FrontAxis) {
        case AXIS_TYPE::AXIS_BACK:
            t->Rotate(t->up(), 180, Space::World);
            break;
        case AXIS_TYPE::AXIS_RIGHT:
            t->Rotate(t->up(), 270, Space::World);
            break;
        case AXIS_TYPE::AXIS_LEFT:
            t->Rotate(t->up(), 90, Space::World);
            break;
        case AXIS_TYPE::AXIS_UP:
            t->Rotate(t->right(), 90, Space::World);
            break;
        case AXIS_TYPE::AXIS_DOWN:
            t->Rotate(t->right(), 270, Space::World);
            break;
        case AXIS_TYPE::AXIS_FORWARD:
            break;
    }
    // Keeps only the heading; pitch and roll from the steps above are dropped.
    if (m_bFixedStand) t->set_rotation(Quaternion::Euler(0, t->eulerAngles().y, 0));
    if (m_RatationMode == ROTATION::RND) {
        // Multiplying on the right turns about the object's own axis. It follows the stand-up
        // step, which would discard a roll about x or z.
        t->set_localRotation(t->localRotation() * Quaternion::AngleAxis(m_fRndValue, AxisOf(m_RatationAxis)));
    } else if (m_RatationMode == ROTATION::ROTATE && dt != 0) {
        t->Rotate(AxisOf(m_RatationAxis) * (dt * m_fRotationValue), Space::Self);
    }
}

}  // namespace Game::Plugin
