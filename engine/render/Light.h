// A light as data: type, colour, intensity, range, spot angle and shadows, placed by its transform.
// Headless: nothing is lit; scripts and components read and set the values, cameras list nothing.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace vessa {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
    VESSA_OBJECT(Light, Behaviour)
public:
    Light();
    Light(const Light& o);
    ~Light() override;

    LightType type() const { return type_; }
    void set_type(LightType t) { type_ = t; }
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void set_intensity(float v) { intensity_ = v; }
    float range() const { return range_; }
    void set_range(float v) { range_ = v; }
    float spotAngle() const { return spotAngle_; }
    void set_spotAngle(float v) { spotAngle_ = v; }
    LightShadows shadows() const { return shadows_; }
    void set_shadows(LightShadows s) { shadows_ = s; }
    int cullingMask() const { return cullingMask_; }
    void set_cullingMask(int m) { cullingMask_ = m; }

    // Live lights in creation order.
    static const std::vector<Light*>& all();

private:
    LightType type_ = LightType::Point;
    Color color_{1, 1, 1, 1};
    float intensity_ = 1, range_ = 10, spotAngle_ = 30;
    LightShadows shadows_ = LightShadows::None;
    int cullingMask_ = -1;
};

}  // namespace vessa
