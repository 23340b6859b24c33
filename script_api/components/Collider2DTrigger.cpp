#include "script_api/components/Collider2DTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/VertexHelper.h"

void Collider2DTrigger::OnPopulateMesh(vessa::VertexHelper& vh) {
    vh.Clear();
}

vessa::Collider2D* Collider2DTrigger::collider() {
    if (!mCollider2D.Get() && gameObject()) mCollider2D = gameObject()->GetComponent<vessa::Collider2D>();
    return mCollider2D.Get();
}

bool Collider2DTrigger::IsRaycastLocationValid(const vessa::Vector2& screenPoint,
                                               vessa::Camera* eventCamera) {
    if (!raycastTarget()) return false;
    vessa::Collider2D* shape = collider();
    if (!shape) return Image::IsRaycastLocationValid(screenPoint, eventCamera);
    vessa::Vector3 world =
        eventCamera ? eventCamera->ScreenToWorldPoint(vessa::Vector3(screenPoint.x, screenPoint.y, 0))
                    : vessa::Vector3(screenPoint.x, screenPoint.y, 0);
    return shape->OverlapPoint(vessa::Vector2(world.x, world.y));
}
