#include "engine/physics/PhysicsTypes.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialize/FieldRegistry.h"

namespace vessa {

namespace {

bool ReadPoints(const FieldValue& v, std::vector<Vector3>& out) {
    auto* list = v.get_if<std::vector<double>>();
    if (!list || list->size() % 3 != 0) return false;
    out.clear();
    for (size_t i = 0; i < list->size(); i += 3)
        out.emplace_back(float((*list)[i]), float((*list)[i + 1]), float((*list)[i + 2]));
    return true;
}

bool ReadIndices(const FieldValue& v, std::vector<int>& out) {
    auto* list = v.get_if<std::vector<double>>();
    if (!list) return false;
    out.clear();
    for (double d : *list) {
        if (!std::isfinite(d) || std::floor(d) != d || d < 0 || d > std::numeric_limits<int>::max())
            return false;
        out.push_back(static_cast<int>(d));
    }
    return true;
}

}  // namespace

void RegisterPhysicsTypes() {
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<CapsuleCollider>();
    TypeRegistry::Register<MeshCollider>();

    FieldRegistry::RegisterSetter<Collider>("m_IsTrigger", &Collider::set_isTrigger);
    FieldRegistry::RegisterSetter<BoxCollider>("m_Center", &BoxCollider::set_center);
    FieldRegistry::RegisterSetter<BoxCollider>("m_Size", &BoxCollider::set_size);
    FieldRegistry::RegisterSetter<SphereCollider>("m_Center", &SphereCollider::set_center);
    FieldRegistry::RegisterSetter<SphereCollider>("m_Radius", &SphereCollider::set_radius);
    FieldRegistry::RegisterSetter<CapsuleCollider>("m_Center", &CapsuleCollider::set_center);
    FieldRegistry::RegisterSetter<CapsuleCollider>("m_Radius", &CapsuleCollider::set_radius);
    FieldRegistry::RegisterSetter<CapsuleCollider>("m_Height", &CapsuleCollider::set_height);
    FieldRegistry::RegisterSetter<CapsuleCollider>("m_Direction", &CapsuleCollider::set_direction);
    FieldRegistry::Register(MeshCollider::StaticType(), "m_Vertices",
                            [](Object& o, const FieldValue& v, const FieldContext&) {
                                std::vector<Vector3> points;
                                if (!ReadPoints(v, points)) return false;
                                static_cast<MeshCollider&>(o).set_vertices(std::move(points));
                                return true;
                            });
    FieldRegistry::Register(MeshCollider::StaticType(), "m_Triangles",
                            [](Object& o, const FieldValue& v, const FieldContext&) {
                                std::vector<int> indices;
                                if (!ReadIndices(v, indices)) return false;
                                static_cast<MeshCollider&>(o).set_triangles(std::move(indices));
                                return true;
                            });
}

}  // namespace vessa
