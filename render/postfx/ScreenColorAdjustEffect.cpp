#include "render/postfx/ScreenColorAdjustEffect.h"

#include <algorithm>

#include "engine/math/Guard.h"

using vessa::Color;
using vessa::Shader;
using vessa::Vector4;

namespace {

float Luma(const Color& v) {
    return 0.2126f * v.r + 0.7152f * v.g + 0.0722f * v.b;
}

bool IsZero(const Color& c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// Each rgb channel of v = linear(wheel) x factor with the luma removed, plus v.a + add.
std::array<float, 3> Derive(const Color& wheel, float factor, float add) {
    Color v = wheel.linear() * factor;
    float luma = Luma(v);
    return {v.r - luma + v.a + add, v.g - luma + v.a + add, v.b - luma + v.a + add};
}

}  // namespace

ScreenColorAdjustEffect::Uniforms::Uniforms()
    : _Slope(Shader::PropertyToID("_Slope")),
      _Power(Shader::PropertyToID("_Power")),
      _Offset(Shader::PropertyToID("_Offset")),
      _UserLut(Shader::PropertyToID("_UserLut")),
      _UserLut_Params(Shader::PropertyToID("_UserLut_Params")),
      _ToneMap(Shader::PropertyToID("_ToneMap")),
      _NeutralTonemapperParams(Shader::PropertyToID("_NeutralTonemapperParams")) {}

const ScreenColorAdjustEffect::Uniforms& ScreenColorAdjustEffect::uniforms() {
    static const Uniforms u;
    return u;
}

void ScreenColorAdjustEffect::OnSettingsChanged() {
    const ScreenColorAdjustSettings& s = screenColorAdjustSettings;
    checkEnable = !(IsZero(s.slope) && IsZero(s.power) && IsZero(s.offset));
    offset = Derive(s.offset, 0.2f, 0);
    slope = Derive(s.slope, 0.8f, 1);
    power = Derive(s.power, 0.8f, 1);
    for (float& p : power) p = 1 / std::max(p, 0.001f);
    neutralTonemapperParams = {s.neutralOffset, s.neutralBlack, s.neutralWhite, s.neutralLevel};
}

bool ScreenColorAdjustEffect::OnRenderImage(vessa::RenderTexture*, vessa::RenderTexture*,
                                            vessa::Material* uber) {
    if (!uber) return false;  // the component never calls without one
    const Uniforms& u = uniforms();
    const ScreenColorAdjustSettings& s = screenColorAdjustSettings;
    if (checkEnable) uber->EnableKeyword("COLORGRADING");
    uber->SetVector(u._Slope, Vector4(slope[0], slope[1], slope[2], 0));
    uber->SetVector(u._Power, Vector4(power[0], power[1], power[2], 0));
    uber->SetVector(u._Offset, Vector4(offset[0], offset[1], offset[2], 0));
    if (vessa::Texture* lut = s.lut.Get()) {
        uber->EnableKeyword("LUT");
        uber->SetTexture(u._UserLut, lut);
        // A strip of no pixels (bad data) reads as one pixel rather than dividing by zero.
        float w = static_cast<float>(vessa::Guard::Size(lut->width()));
        float h = static_cast<float>(vessa::Guard::Size(lut->height()));
        uber->SetVector(u._UserLut_Params, Vector4(1 / w, 1 / h, h - 1, s.blend));
    }
    if (s.brightness > 0) {
        uber->EnableKeyword("TONEMAPPING");
        uber->SetFloat(u._ToneMap, s.brightness);
        const auto& n = neutralTonemapperParams;
        uber->SetVector(u._NeutralTonemapperParams, Vector4(n[0], n[1], n[2], n[3]));
    }
    return true;
}
