// Registers the collider types for creation by name (AddComponent("BoxCollider"), object templates)
// and their serialized fields, so templates in bundles can carry colliders:
//   every collider: m_IsTrigger (bool), m_Enabled (bool, the engine's own)
//   BoxCollider: m_Center, m_Size (3 numbers)
//   SphereCollider: m_Center, m_Radius
//   CapsuleCollider: m_Center, m_Radius, m_Height, m_Direction (0, 1, 2 for X, Y, Z)
//   MeshCollider: m_Vertices (x, y, z, x, y, z, ...), m_Triangles (vertex indices, three a triangle)
// Call once at start-up, with the other libraries' Register functions; calling again is harmless.
#pragma once

namespace vessa {

void RegisterPhysicsTypes();

}  // namespace vessa
