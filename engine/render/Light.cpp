#include "engine/render/Light.h"

#include <algorithm>

namespace vessa {

namespace {
std::vector<Light*>& All() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() {
    All().push_back(this);
}

Light::Light(const Light& o)
    : Behaviour(o),
      type_(o.type_),
      color_(o.color_),
      intensity_(o.intensity_),
      range_(o.range_),
      spotAngle_(o.spotAngle_),
      shadows_(o.shadows_),
      cullingMask_(o.cullingMask_) {
    All().push_back(this);
}

Light::~Light() {
    std::erase(All(), this);
}

const std::vector<Light*>& Light::all() {
    return All();
}

}  // namespace vessa
