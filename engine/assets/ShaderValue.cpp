#include "engine/assets/ShaderValue.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/ShaderPropertyIds.h"

namespace vessa {

std::string NumberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

namespace {
std::string Vec(const float* f, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        s += NumberText(f[i]);
    }
    return s + ")";
}
}  // namespace

std::string ShaderValueText(const ShaderValue& value) {
    struct Visitor {
        std::string operator()(float f) const { return NumberText(f); }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(const Color& c) const {
            float f[4] = {c.r, c.g, c.b, c.a};
            return Vec(f, 4);
        }
        std::string operator()(const Vector4& v) const {
            float f[4] = {v.x, v.y, v.z, v.w};
            return Vec(f, 4);
        }
        std::string operator()(const Matrix4x4& m) const {
            std::string s = "M[";
            for (int r = 0; r < 4; ++r) {
                if (r) s += ';';
                float f[4] = {m(r, 0), m(r, 1), m(r, 2), m(r, 3)};
                s += Vec(f, 4);
            }
            return s + "]";
        }
        std::string operator()(const TextureBinding& t) const {
            if (!t.textureId) return "none";
            Texture* tex = t.texture.Get();
            return (tex ? tex->name() : std::string("<destroyed>")) + "#" + std::to_string(t.textureId) +
                   "/" + std::to_string(t.generation);
        }
        std::string operator()(const std::vector<float>& a) const {
            std::string s = "[";
            for (size_t i = 0; i < a.size(); ++i) s += (i ? "," : "") + NumberText(a[i]);
            return s + "]";
        }
        std::string operator()(const std::vector<Vector4>& a) const {
            std::string s = "[";
            for (size_t i = 0; i < a.size(); ++i) {
                float f[4] = {a[i].x, a[i].y, a[i].z, a[i].w};
                s += (i ? "," : "") + Vec(f, 4);
            }
            return s + "]";
        }
    };
    return std::visit(Visitor{}, value);
}

std::string ShaderValuesText(const ShaderValues& values) {
    std::vector<std::pair<std::string, const ShaderValue*>> named;
    named.reserve(values.size());
    for (auto& [id, v] : values) named.emplace_back(ShaderPropertyIds::NameOf(id), &v);
    std::sort(named.begin(), named.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string out;
    for (auto& [name, v] : named) {
        if (!out.empty()) out += ", ";
        out += name + "=" + ShaderValueText(*v);
    }
    return out;
}

}  // namespace vessa
