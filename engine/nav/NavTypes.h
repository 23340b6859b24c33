// Registers NavMeshData for creation by name and its serialized fields, so object templates in
// bundles can carry navigation meshes: m_Vertices (x, y, z, x, y, z, ...), m_Triangles (vertex
// indices, three a triangle), m_Areas (one area number per triangle; may be left out). Call once at
// start-up; calling again is harmless.
#pragma once

namespace vessa {

void RegisterNavTypes();

}  // namespace vessa
