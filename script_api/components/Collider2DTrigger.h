// Collider2DTrigger: an invisible UI hit area shaped by the 2D collider on its object. It draws
// nothing (its mesh is empty) and answers the event system's hit test with the collider: the
// screen point, taken to the world through the event camera (an overlay canvas without one uses
// the screen point itself, as its world units are pixels), is a hit when the collider contains
// it. Without a collider it is an ordinary image hit area; not a raycast target, it is never hit.
#pragma once

#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Image.h"

class Collider2DTrigger : public vessa::Image {
    VESSA_OBJECT(Collider2DTrigger, vessa::Image)
public:
    Collider2DTrigger() = default;
    Collider2DTrigger(const Collider2DTrigger& o) : Image(o) {}

    bool IsRaycastLocationValid(const vessa::Vector2& screenPoint, vessa::Camera* eventCamera) override;

protected:
    void OnPopulateMesh(vessa::VertexHelper& vh) override;

private:
    vessa::Collider2D* collider();

    vessa::Ref<vessa::Collider2D> mCollider2D;  // found on first use and kept
};
