// A shader-variant collection: a list of (shader, pass type, keywords) variants that a game warms up
// ahead of its first draws. Headless: WarmUp compiles nothing; it marks the collection warmed up and
// counts, per collection and process-wide, so loading code can be tested for what it prepared.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace vessa {

struct ShaderVariant {
    std::string shader;  // the shader's declared name
    int passType = 0;
    std::vector<std::string> keywords;
    bool operator==(const ShaderVariant&) const = default;
};

class ShaderVariantCollection : public Object {
    VESSA_OBJECT(ShaderVariantCollection, Object)
public:
    ShaderVariantCollection() = default;

    const std::vector<ShaderVariant>& variants() const { return variants_; }
    // False when the variant is there already.
    bool Add(ShaderVariant v);
    bool Contains(const ShaderVariant& v) const;
    void Clear() { variants_.clear(); }
    int variantCount() const { return static_cast<int>(variants_.size()); }
    // Distinct shaders named by the variants.
    int shaderCount() const;

    void WarmUp();
    bool isWarmedUp() const { return warmUps_ > 0; }
    int warmUpCount() const { return warmUps_; }
    // WarmUp calls on every collection since the process started (or the last reset).
    static int totalWarmUps();
    static void ResetTotalForTests();

private:
    std::vector<ShaderVariant> variants_;
    int warmUps_ = 0;
};

}  // namespace vessa
