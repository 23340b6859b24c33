#include "engine/assets/ShaderVariantCollection.h"

#include <algorithm>
#include <set>

namespace vessa {

namespace {
int gTotal = 0;
}

bool ShaderVariantCollection::Add(ShaderVariant v) {
    if (Contains(v)) return false;
    variants_.push_back(std::move(v));
    return true;
}

bool ShaderVariantCollection::Contains(const ShaderVariant& v) const {
    return std::find(variants_.begin(), variants_.end(), v) != variants_.end();
}

int ShaderVariantCollection::shaderCount() const {
    std::set<std::string_view> names;
    for (auto& v : variants_) names.insert(v.shader);
    return static_cast<int>(names.size());
}

void ShaderVariantCollection::WarmUp() {
    ++warmUps_;
    ++gTotal;
}

int ShaderVariantCollection::totalWarmUps() {
    return gTotal;
}
void ShaderVariantCollection::ResetTotalForTests() {
    gTotal = 0;
}

}  // namespace vessa
