#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"

namespace vessa {

namespace {
// Live renderers in creation order. A renderer taken out leaves a null slot, compacted at the next
// read, so tearing down many renderers costs linear time, not quadratic.
struct RendererList {
    std::vector<Renderer*> items;
    size_t holes = 0;
};
RendererList& List() {
    static RendererList list;
    return list;
}
}  // namespace

Renderer::Renderer() {
    Register();
}

void Renderer::Register() {
    RendererList& l = List();
    listSlot_ = static_cast<int>(l.items.size());
    l.items.push_back(this);
}

void Renderer::Unregister() {
    if (listSlot_ < 0) return;
    RendererList& l = List();
    l.items[static_cast<size_t>(listSlot_)] = nullptr;
    ++l.holes;
    listSlot_ = -1;
}

Renderer::Renderer(const Renderer& o)
    : Behaviour(o),
      shared_(o.shared_),
      shadowCasting_(o.shadowCasting_),
      receiveShadows_(o.receiveShadows_),
      lightProbeUsage_(o.lightProbeUsage_),
      reflectionProbeUsage_(o.reflectionProbeUsage_),
      block_(o.block_),
      sortingLayerID_(o.sortingLayerID_),
      sortingOrder_(o.sortingOrder_) {
    // A copy shares the materials; instances stay with the original (the copy makes its own).
    Register();
}

Renderer::~Renderer() {
    Unregister();
}

const std::vector<Renderer*>& Renderer::all() {
    RendererList& l = List();
    if (l.holes) {
        size_t j = 0;
        for (Renderer* r : l.items)
            if (r) {
                r->listSlot_ = static_cast<int>(j);
                l.items[j++] = r;
            }
        l.items.resize(j);
        l.holes = 0;
    }
    return l.items;
}

void Renderer::OnObjectDestroy() {
    for (auto& r : instances_)
        if (Material* m = r.Get()) Object::DestroyImmediate(m);
    instances_.clear();
    Unregister();
}

Material* Renderer::sharedMaterial() const {
    if (!instances_.empty() && instances_[0]) return instances_[0].Get();
    return shared_.empty() ? nullptr : shared_[0].Get();
}

void Renderer::set_sharedMaterial(Material* m) {
    set_sharedMaterials(m ? std::vector<Material*>{m} : std::vector<Material*>{});
}

Material* Renderer::SharedMaterialAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(shared_.size())) return nullptr;
    if (instances_.empty()) return shared_[slot].Get();
    Material* inst = slot < static_cast<int>(instances_.size()) ? instances_[slot].Get() : nullptr;
    return inst ? inst : shared_[slot].Get();
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(shared_.size());
    for (int i = 0; i < sharedMaterialCount(); ++i) out.push_back(SharedMaterialAt(i));
    return out;
}

void Renderer::set_sharedMaterials(const std::vector<Material*>& ms) {
    // Instances of slots being replaced are ours: destroy them (an instance assigned back is kept).
    for (auto& r : instances_) {
        Material* m = r.Get();
        if (m && std::find(ms.begin(), ms.end(), m) == ms.end()) Object::DestroyImmediate(m);
    }
    std::vector<Ref<Material>> keep(ms.size());
    for (size_t i = 0; i < ms.size(); ++i)
        for (auto& r : instances_)
            if (r && r.Get() == ms[i]) keep[i] = r;
    instances_ = std::move(keep);
    shared_.assign(ms.begin(), ms.end());
}

Material* Renderer::material() {
    if (shared_.empty()) return nullptr;
    return materials()[0];
}

std::vector<Material*> Renderer::materials() {
    instances_.resize(shared_.size());
    std::vector<Material*> out;
    for (size_t i = 0; i < shared_.size(); ++i) {
        if (!instances_[i]) {
            Material* src = shared_[i].Get();
            if (src) {
                auto* copy = Object::New<Material>(*src);
                copy->set_name(src->name() + " (Instance)");
                instances_[i] = copy;
            }
        }
        out.push_back(instances_[i] ? instances_[i].Get() : shared_[i].Get());
    }
    return out;
}

int Renderer::materialInstanceCount() const {
    int n = 0;
    for (auto& r : instances_) n += r ? 1 : 0;
    return n;
}

Bounds Renderer::bounds() const {
    Bounds b;
    if (!WorldBounds(&b)) return Bounds(transform() ? transform()->position() : Vector3(), Vector3());
    return b;
}

bool Renderer::WorldBounds(Bounds* world) const {
    Bounds local;
    if (!LocalBounds(&local)) return false;
    Transform* t = transform();
    if (!t) {
        *world = local;
        return true;
    }
    BoundsCache& c = boundsCache_;
    if (c.epoch == Transform::poseEpoch() && c.transform == t && c.local == local) {
        *world = c.world;
        return true;
    }
    Matrix4x4 m = t->localToWorldMatrix();
    // The world box of the eight transformed corners (centre moved, extents through |M|).
    Vector3 center = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents, out;
    out.x = std::abs(m(0, 0)) * e.x + std::abs(m(0, 1)) * e.y + std::abs(m(0, 2)) * e.z;
    out.y = std::abs(m(1, 0)) * e.x + std::abs(m(1, 1)) * e.y + std::abs(m(1, 2)) * e.z;
    out.z = std::abs(m(2, 0)) * e.x + std::abs(m(2, 1)) * e.y + std::abs(m(2, 2)) * e.z;
    world->center = center;
    world->extents = out;
    c = {Transform::poseEpoch(), t, local, *world};
    return true;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock* block) {
    if (block)
        block_ = *block;
    else
        block_.Clear();
}

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID_);
}

void Renderer::set_sortingLayerName(std::string_view name) {
    sortingLayerID_ = SortingLayer::NameToID(name);
}

}  // namespace vessa
