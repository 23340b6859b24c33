#include "engine/render/MaterialPropertyBlock.h"

namespace vessa {

namespace {
template <class T>
T Read(const ShaderValues& values, int id) {
    auto it = values.find(id);
    if (it == values.end()) return T{};
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return T{};
}
}  // namespace

float MaterialPropertyBlock::GetFloat(int id) const {
    auto it = values_.find(id);
    if (it != values_.end())
        if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return Read<float>(values_, id);
}
int MaterialPropertyBlock::GetInt(int id) const {
    return Read<int>(values_, id);
}
Color MaterialPropertyBlock::GetColor(int id) const {
    return Read<Color>(values_, id);
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    return Read<Vector4>(values_, id);
}
Matrix4x4 MaterialPropertyBlock::GetMatrix(int id) const {
    return Read<Matrix4x4>(values_, id);
}
Texture* MaterialPropertyBlock::GetTexture(int id) const {
    return Read<TextureBinding>(values_, id).texture.Get();
}

}  // namespace vessa
