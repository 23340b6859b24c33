#include "engine/nav/NavTypes.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshData.h"
#include "engine/serialize/FieldRegistry.h"

namespace vessa {

namespace {

bool ReadPoints(const FieldValue& v, std::vector<Vector3>& out) {
    auto* list = v.get_if<std::vector<double>>();
    if (!list || list->size() % 3 != 0) return false;
    for (size_t i = 0; i < list->size(); i += 3)
        out.emplace_back(float((*list)[i]), float((*list)[i + 1]), float((*list)[i + 2]));
    return true;
}

bool ReadInts(const FieldValue& v, std::vector<int>& out) {
    auto* list = v.get_if<std::vector<double>>();
    if (!list) return false;
    for (double d : *list) {
        if (!std::isfinite(d) || std::floor(d) != d || d < 0 || d > std::numeric_limits<int>::max())
            return false;
        out.push_back(static_cast<int>(d));
    }
    return true;
}

template <class T, bool (*Read)(const FieldValue&, std::vector<T>&), void (NavMeshData::*Set)(std::vector<T>)>
FieldRegistry::Setter ListField() {
    return [](Object& o, const FieldValue& v, const FieldContext&) {
        std::vector<T> values;
        if (!Read(v, values)) return false;
        (static_cast<NavMeshData&>(o).*Set)(std::move(values));
        return true;
    };
}

}  // namespace

void RegisterNavTypes() {
    TypeRegistry::Register<NavMeshData>();
    FieldRegistry::Register(NavMeshData::StaticType(), "m_Vertices",
                            ListField<Vector3, ReadPoints, &NavMeshData::set_vertices>());
    FieldRegistry::Register(NavMeshData::StaticType(), "m_Triangles",
                            ListField<int, ReadInts, &NavMeshData::set_triangles>());
    FieldRegistry::Register(NavMeshData::StaticType(), "m_Areas",
                            ListField<int, ReadInts, &NavMeshData::set_areas>());
}

}  // namespace vessa
