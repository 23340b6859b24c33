#include "engine/render/RenderSettings.h"

namespace vessa {

namespace {
struct Scene {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f, fogStart = 0, fogEnd = 300;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    Ref<Material> skybox;
};
Scene& S() {
    static Scene s;
    return s;
}
struct Quality {
    float lodBias = 1, shadowDistance = 150;
    int pixelLights = 4;
    ShadowmaskMode shadowmask = ShadowmaskMode::Shadowmask;
};
Quality& Q() {
    static Quality q;
    return q;
}
}  // namespace

bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::set_fog(bool on) {
    S().fog = on;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::set_fogMode(FogMode m) {
    S().fogMode = m;
}
Color RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::set_fogColor(const Color& c) {
    S().fogColor = c;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
void RenderSettings::set_fogDensity(float v) {
    S().fogDensity = v;
}
float RenderSettings::fogStartDistance() {
    return S().fogStart;
}
void RenderSettings::set_fogStartDistance(float v) {
    S().fogStart = v;
}
float RenderSettings::fogEndDistance() {
    return S().fogEnd;
}
void RenderSettings::set_fogEndDistance(float v) {
    S().fogEnd = v;
}
Color RenderSettings::ambientLight() {
    return S().ambient;
}
void RenderSettings::set_ambientLight(const Color& c) {
    S().ambient = c;
}
Material* RenderSettings::skybox() {
    return S().skybox.Get();
}
void RenderSettings::set_skybox(Material* m) {
    S().skybox = m;
}
void RenderSettings::ResetForTests() {
    S() = Scene();
}

float QualitySettings::lodBias() {
    return Q().lodBias;
}
void QualitySettings::set_lodBias(float v) {
    Q().lodBias = v;
}
float QualitySettings::shadowDistance() {
    return Q().shadowDistance;
}
void QualitySettings::set_shadowDistance(float v) {
    Q().shadowDistance = v;
}
int QualitySettings::pixelLightCount() {
    return Q().pixelLights;
}
void QualitySettings::set_pixelLightCount(int n) {
    Q().pixelLights = n;
}
ShadowmaskMode QualitySettings::shadowmaskMode() {
    return Q().shadowmask;
}
void QualitySettings::set_shadowmaskMode(ShadowmaskMode m) {
    Q().shadowmask = m;
}
void QualitySettings::ResetForTests() {
    Q() = Quality();
}

}  // namespace vessa
