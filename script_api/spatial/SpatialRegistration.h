// The script surface of the spatial queries: registers Game.Vek.NaviMeshUtils and
// Game.Vek.PhysicHelper (all static: their class-wide values as read/write fields and their
// operations), and, unless another folder registered them first, the hit records they keep as
// read-only value classes VessaEngine.RaycastHit and VessaEngine.NavMeshHit and the collider classes
// a hit names (VessaEngine.Collider with isTrigger, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider). Call it after the engine's own classes (Object, Component, Behaviour), so the
// colliders inherit their members. Called once per VM by the VM host.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterSpatial(lua::Registry& reg);

}  // namespace Game::Vek
