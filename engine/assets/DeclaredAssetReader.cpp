#include "engine/assets/DeclaredAssetReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture3D.h"

namespace vessa {

using nlohmann::json;

namespace {
// Thrown inside the readers; turned into the error text at the boundary.
struct Bad {
    std::string why;
};

json Parse(std::string_view text) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) throw Bad{"not valid JSON"};
    if (!j.is_object()) throw Bad{"the top level must be an object"};
    return j;
}

const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

float Number(const json& v, const char* what) {
    if (!v.is_number()) throw Bad{std::string(what) + " must be a number"};
    return v.get<float>();
}

std::string Text(const json& v, const char* what) {
    if (!v.is_string()) throw Bad{std::string(what) + " must be a text"};
    return v.get<std::string>();
}

// [a, b, ...] of `min`..4 numbers into a Vector4 (missing entries keep `fill`).
Vector4 Numbers(const json& v, size_t min, const char* what, Vector4 fill = {}) {
    if (!v.is_array() || v.size() < min || v.size() > 4)
        throw Bad{std::string(what) + " must be a list of numbers"};
    float out[4] = {fill.x, fill.y, fill.z, fill.w};
    for (size_t i = 0; i < v.size(); ++i) out[i] = Number(v[i], what);
    return {out[0], out[1], out[2], out[3]};
}

std::map<std::string, std::string, std::less<>> Tags(const json& v, const char* what) {
    if (!v.is_object()) throw Bad{std::string(what) + " must be an object of texts"};
    std::map<std::string, std::string, std::less<>> out;
    for (auto& [k, val] : v.items()) out[k] = Text(val, what);
    return out;
}

template <class F>
bool Guard(std::string* error, F&& body) {
    try {
        body();
        return true;
    } catch (const Bad& b) {
        if (error) *error = b.why;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return false;
}

ShaderPropertyType PropertyType(const std::string& s) {
    static const std::pair<const char*, ShaderPropertyType> names[] = {
        {"Color", ShaderPropertyType::Color},     {"Vector", ShaderPropertyType::Vector},
        {"Float", ShaderPropertyType::Float},     {"Range", ShaderPropertyType::Range},
        {"Texture", ShaderPropertyType::Texture}, {"Int", ShaderPropertyType::Int}};
    for (auto& [n, t] : names)
        if (s == n) return t;
    throw Bad{"unknown shader property type '" + s + "'"};
}
}  // namespace

bool DeclaredAssetReader::ReadShader(std::string_view text, Shader& out, std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        if (auto* v = Member(j, "name")) out.set_name(Text(*v, "name"));
        if (auto* v = Member(j, "renderQueue")) out.renderQueue = int(Number(*v, "renderQueue"));
        if (auto* v = Member(j, "supported")) {
            if (!v->is_boolean()) throw Bad{"supported must be true or false"};
            out.set_isSupported(v->get<bool>());
        }
        if (auto* v = Member(j, "tags")) out.tags = Tags(*v, "tags");
        if (auto* v = Member(j, "keywords")) {
            if (!v->is_array()) throw Bad{"keywords must be a list"};
            for (auto& k : *v) out.keywords.push_back(Text(k, "keyword"));
        }
        if (auto* v = Member(j, "properties")) {
            if (!v->is_array()) throw Bad{"properties must be a list"};
            for (auto& p : *v) {
                if (!p.is_object()) throw Bad{"a property must be an object"};
                ShaderProperty prop;
                auto* name = Member(p, "name");
                if (!name) throw Bad{"a property has no name"};
                prop.name = Text(*name, "property name");
                if (auto* t = Member(p, "type")) prop.type = PropertyType(Text(*t, "property type"));
                if (auto* d = Member(p, "description")) prop.description = Text(*d, "description");
                if (auto* r = Member(p, "range")) {
                    Vector4 mm = Numbers(*r, 2, "range");
                    prop.rangeMin = mm.x;
                    prop.rangeMax = mm.y;
                }
                if (auto* d = Member(p, "default")) {
                    if (prop.type == ShaderPropertyType::Texture) {
                        prop.defaultTexture = Text(*d, "texture default");
                    } else if (d->is_number()) {
                        prop.defaultValue = Vector4(Number(*d, "default"), 0, 0, 0);
                    } else {
                        Vector4 fill =
                            prop.type == ShaderPropertyType::Color ? Vector4(0, 0, 0, 1) : Vector4();
                        prop.defaultValue = Numbers(*d, 1, "default", fill);
                    }
                }
                out.properties.push_back(std::move(prop));
            }
        }
        if (auto* v = Member(j, "passes")) {
            if (!v->is_array()) throw Bad{"passes must be a list"};
            for (auto& p : *v) {
                if (!p.is_object()) throw Bad{"a pass must be an object"};
                ShaderPass pass;
                if (auto* n = Member(p, "name")) pass.name = Text(*n, "pass name");
                if (auto* t = Member(p, "tags")) pass.tags = Tags(*t, "pass tags");
                out.passes.push_back(std::move(pass));
            }
        }
    });
}

bool DeclaredAssetReader::ReadMaterial(std::string_view text, Material& out, const Resolver& resolve,
                                       std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        if (auto* v = Member(j, "shader")) {
            out.set_shaderName(Text(*v, "shader"));
            Object* s = resolve ? resolve(out.shaderName(), Shader::StaticType()) : nullptr;
            if (!s) s = Shader::Find(out.shaderName());
            if (s) out.set_shader(static_cast<Shader*>(s));
            out.set_shaderName(Text(*v, "shader"));
        }
        if (auto* v = Member(j, "renderQueue")) out.set_renderQueue(int(Number(*v, "renderQueue")));
        if (auto* v = Member(j, "floats")) {
            if (!v->is_object()) throw Bad{"floats must be an object"};
            for (auto& [k, val] : v->items()) out.SetFloat(k, Number(val, "float property"));
        }
        if (auto* v = Member(j, "colors")) {
            if (!v->is_object()) throw Bad{"colors must be an object"};
            for (auto& [k, val] : v->items())
                out.SetColor(k, Color(Numbers(val, 3, "colour", Vector4(0, 0, 0, 1))));
        }
        if (auto* v = Member(j, "vectors")) {
            if (!v->is_object()) throw Bad{"vectors must be an object"};
            for (auto& [k, val] : v->items()) out.SetVector(k, Numbers(val, 1, "vector"));
        }
        if (auto* v = Member(j, "textures")) {
            if (!v->is_object()) throw Bad{"textures must be an object"};
            for (auto& [k, val] : v->items()) {
                std::string name = Text(val, "texture name");
                Object* t = resolve ? resolve(name, Texture::StaticType()) : nullptr;
                out.SetTexture(k, static_cast<Texture*>(t));
            }
        }
        if (auto* v = Member(j, "keywords")) {
            if (!v->is_array()) throw Bad{"keywords must be a list"};
            for (auto& k : *v) out.EnableKeyword(Text(k, "keyword"));
        }
    });
}

bool DeclaredAssetReader::ReadShaderVariants(std::string_view text, ShaderVariantCollection& out,
                                             std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        auto* v = Member(j, "variants");
        if (!v) return;
        if (!v->is_array()) throw Bad{"variants must be a list"};
        for (auto& e : *v) {
            if (!e.is_object()) throw Bad{"a variant must be an object"};
            ShaderVariant var;
            auto* sh = Member(e, "shader");
            if (!sh) throw Bad{"a variant needs a shader"};
            var.shader = Text(*sh, "variant shader");
            if (auto* p = Member(e, "passType")) var.passType = int(Number(*p, "passType"));
            if (auto* k = Member(e, "keywords")) {
                if (!k->is_array()) throw Bad{"keywords must be a list"};
                for (auto& kw : *k) var.keywords.push_back(Text(kw, "keyword"));
            }
            out.Add(std::move(var));
        }
    });
}

bool DeclaredAssetReader::ReadSprite(std::string_view text, Sprite& out, const Resolver& resolve,
                                     std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        auto* tex = Member(j, "texture");
        if (!tex) throw Bad{"a sprite needs a texture"};
        std::string texName = Text(*tex, "texture");
        Texture2D* texture = nullptr;
        if (resolve) {
            texture = static_cast<Texture2D*>(resolve(texName, Texture2D::StaticType()));
            if (!texture) throw Bad{"texture '" + texName + "' not found"};
        }
        Rect rect = texture ? Rect(0, 0, float(texture->width()), float(texture->height())) : Rect();
        if (auto* v = Member(j, "rect")) {
            Vector4 r = Numbers(*v, 4, "rect");
            rect = Rect(r.x, r.y, r.z, r.w);
        }
        Vector2 pivot(0.5f, 0.5f);
        if (auto* v = Member(j, "pivot")) {
            Vector4 p = Numbers(*v, 2, "pivot");
            pivot = Vector2(p.x, p.y);
        }
        Vector4 border;
        if (auto* v = Member(j, "border")) border = Numbers(*v, 4, "border");
        float ppu = 100.0f;
        if (auto* v = Member(j, "pixelsPerUnit")) ppu = Number(*v, "pixelsPerUnit");
        out.Set(texture, rect, pivot, ppu, border);
        Vector4 margins;
        if (auto* v = Member(j, "margins")) margins = Numbers(*v, 4, "margins");
        out.set_margins(margins);
        std::vector<Vector2> uv;
        std::vector<uint16_t> triangles;
        if (auto* v = Member(j, "uv")) {
            if (!v->is_array()) throw Bad{"uv must be a list"};
            for (auto& p : *v) {
                Vector4 q = Numbers(p, 2, "a uv");
                uv.push_back({q.x, q.y});
            }
        }
        if (auto* v = Member(j, "triangles")) {
            if (!v->is_array()) throw Bad{"triangles must be a list"};
            for (auto& i : *v) {
                double n = Number(i, "a triangle index");
                if (!(n >= 0 && n <= 65535) || n != double(int(n))) throw Bad{"a triangle index must be 0..65535"};
                triangles.push_back(uint16_t(n));
            }
        }
        if (uv.empty() != triangles.empty()) throw Bad{"uv and triangles come together"};
        if (!out.SetPolygon(std::move(uv), std::move(triangles)))
            throw Bad{"triangles must be whole triangles of listed uv"};
    });
}

bool DeclaredAssetReader::ReadMesh(std::string_view text, Mesh& out, std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        auto list = [&](const char* key) -> const json* {
            const json* v = Member(j, key);
            if (v && !v->is_array()) throw Bad{std::string(key) + " must be a list"};
            return v;
        };
        std::vector<Vector3> vertices, normals;
        if (auto* v = list("vertices"))
            for (auto& p : *v) {
                Vector4 q = Numbers(p, 3, "a vertex");
                vertices.push_back({q.x, q.y, q.z});
            }
        if (auto* v = list("normals"))
            for (auto& p : *v) {
                Vector4 q = Numbers(p, 3, "a normal");
                normals.push_back({q.x, q.y, q.z});
            }
        std::vector<Color> colors;
        if (auto* v = list("colors"))
            for (auto& p : *v) {
                Vector4 q = Numbers(p, 3, "a colour", {0, 0, 0, 1});
                colors.push_back({q.x, q.y, q.z, q.w});
            }
        std::vector<Vector2> uv;
        if (auto* v = list("uv"))
            for (auto& p : *v) {
                Vector4 q = Numbers(p, 2, "a uv");
                uv.push_back({q.x, q.y});
            }
        auto indexes = [&](const json& v) {
            if (!v.is_array()) throw Bad{"triangles must be a list of indexes"};
            std::vector<int> t;
            for (auto& i : v) {
                if (!i.is_number_integer() || i.get<int64_t>() < 0 ||
                    i.get<int64_t>() >= static_cast<int64_t>(vertices.size()))
                    throw Bad{"a triangle index must name a vertex"};
                t.push_back(static_cast<int>(i.get<int64_t>()));
            }
            if (t.size() % 3 != 0) throw Bad{"triangle indexes must come in threes"};
            return t;
        };
        std::vector<std::vector<int>> subs;
        if (auto* v = list("submeshes"))
            for (auto& s : *v) subs.push_back(indexes(s));
        else if (auto* t = Member(j, "triangles"))
            subs.push_back(indexes(*t));
        out.Clear();
        out.set_vertices(std::move(vertices));
        out.set_normals(std::move(normals));
        out.set_colors(std::move(colors));
        out.set_uv(std::move(uv));
        out.set_subMeshCount(std::max<int>(1, static_cast<int>(subs.size())));
        for (size_t i = 0; i < subs.size(); ++i) out.SetTriangles(std::move(subs[i]), static_cast<int>(i));
        if (auto* b = Member(j, "bounds")) {
            if (!b->is_object()) throw Bad{"bounds must be an object"};
            Vector4 c = Member(*b, "center") ? Numbers(*Member(*b, "center"), 3, "bounds center") : Vector4();
            Vector4 s = Member(*b, "size") ? Numbers(*Member(*b, "size"), 3, "bounds size") : Vector4();
            out.set_bounds(Bounds({c.x, c.y, c.z}, {s.x, s.y, s.z}));
        }
    });
}

bool DeclaredAssetReader::ReadTexture3D(std::string_view text, Texture3D& out, std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        auto side = [&](const char* key) {
            const json* v = Member(j, key);
            if (!v) throw Bad{std::string("a 3D texture needs a ") + key};
            if (!v->is_number_integer() || v->get<int64_t>() < 1 || v->get<int64_t>() > Texture3D::kMaxSide)
                throw Bad{std::string(key) + " must be a whole number from 1 to " +
                          std::to_string(Texture3D::kMaxSide)};
            return static_cast<int>(v->get<int64_t>());
        };
        int w = side("width"), h = side("height"), d = side("depth");
        size_t voxels = size_t(w) * size_t(h) * size_t(d);
        if (voxels > Texture3D::kMaxVoxels) throw Bad{"a 3D texture may hold at most 16777216 voxels"};
        TextureFormat format = TextureFormat::RGBA32;
        if (auto* v = Member(j, "format")) {
            static const std::pair<const char*, TextureFormat> formats[] = {
                {"RGBA32", TextureFormat::RGBA32},
                {"RGB24", TextureFormat::RGB24},
                {"ARGB32", TextureFormat::ARGB32},
                {"Alpha8", TextureFormat::Alpha8}};
            std::string f = Text(*v, "format");
            auto it =
                std::find_if(std::begin(formats), std::end(formats), [&](auto& p) { return f == p.first; });
            if (it == std::end(formats)) throw Bad{"unknown format '" + f + "'"};
            format = it->second;
        }
        bool mipmaps = false;
        if (auto* v = Member(j, "mipmaps")) {
            if (!v->is_boolean()) throw Bad{"mipmaps must be true or false"};
            mipmaps = v->get<bool>();
        }
        std::vector<Color32> pixels;
        if (auto* v = Member(j, "colors")) {
            if (!v->is_array()) throw Bad{"colors must be a list"};
            if (v->size() != voxels) throw Bad{"colors must hold one colour per voxel"};
            pixels.reserve(voxels);
            for (auto& c : *v) pixels.emplace_back(Color(Numbers(c, 3, "a colour", {0, 0, 0, 1})));
        }
        out.Reinitialize(w, h, d, format, mipmaps);
        if (!pixels.empty()) out.SetPixels32(pixels);
        if (auto* v = Member(j, "filterMode")) {
            std::string m = Text(*v, "filterMode");
            if (m == "Point")
                out.set_filterMode(FilterMode::Point);
            else if (m == "Bilinear")
                out.set_filterMode(FilterMode::Bilinear);
            else if (m == "Trilinear")
                out.set_filterMode(FilterMode::Trilinear);
            else
                throw Bad{"unknown filterMode '" + m + "'"};
        }
        if (auto* v = Member(j, "wrapMode")) {
            std::string m = Text(*v, "wrapMode");
            if (m == "Repeat")
                out.set_wrapMode(TextureWrapMode::Repeat);
            else if (m == "Clamp")
                out.set_wrapMode(TextureWrapMode::Clamp);
            else if (m == "Mirror")
                out.set_wrapMode(TextureWrapMode::Mirror);
            else if (m == "MirrorOnce")
                out.set_wrapMode(TextureWrapMode::MirrorOnce);
            else
                throw Bad{"unknown wrapMode '" + m + "'"};
        }
    });
}

bool DeclaredAssetReader::ReadAnimatorController(std::string_view text, AnimatorController& out,
                                                 const Resolver& resolve, std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        auto list = [](const json& o, const char* key) -> const json* {
            const json* v = Member(o, key);
            if (v && !v->is_array()) throw Bad{std::string(key) + " must be a list"};
            return v;
        };
        auto name = [](const json& o, const char* what) {
            if (!o.is_object()) throw Bad{std::string(what) + " must be an object"};
            const json* n = Member(o, "name");
            if (!n) throw Bad{std::string(what) + " needs a name"};
            return Text(*n, "name");
        };
        out.Clear();
        if (auto* v = list(j, "parameters"))
            for (auto& p : *v) {
                AnimatorControllerParameter par;
                par.name = name(p, "a parameter");
                std::string type = "Float";
                if (auto* t = Member(p, "type")) type = Text(*t, "parameter type");
                const json* d = Member(p, "default");
                if (type == "Float") {
                    par.type = AnimatorControllerParameterType::Float;
                    if (d) par.defaultFloat = Number(*d, "a float default");
                } else if (type == "Int") {
                    par.type = AnimatorControllerParameterType::Int;
                    if (d && !d->is_number_integer()) throw Bad{"an int default must be a whole number"};
                    if (d) par.defaultInt = d->get<int>();
                } else if (type == "Bool" || type == "Trigger") {
                    par.type = type == "Bool" ? AnimatorControllerParameterType::Bool
                                              : AnimatorControllerParameterType::Trigger;
                    if (d && !d->is_boolean()) throw Bad{"a bool default must be true or false"};
                    if (d) par.defaultBool = d->get<bool>();
                } else {
                    throw Bad{"unknown parameter type '" + type + "'"};
                }
                out.AddParameter(std::move(par));
            }
        if (auto* v = list(j, "layers"))
            for (auto& l : *v) {
                AnimatorControllerLayer layer;
                layer.name = name(l, "a layer");
                layer.defaultWeight = out.layers().empty() ? 1.0f : 0.0f;
                if (auto* w = Member(l, "weight")) layer.defaultWeight = Number(*w, "weight");
                if (auto* s = list(l, "states"))
                    for (auto& st : *s) {
                        AnimatorControllerState state;
                        state.name = name(st, "a state");
                        if (auto* c = Member(st, "clip")) {
                            std::string clip = Text(*c, "clip");
                            if (resolve) {
                                Object* o = resolve(clip, AnimationClip::StaticType());
                                if (!o) throw Bad{"clip '" + clip + "' not found"};
                                state.clip = static_cast<AnimationClip*>(o);
                            }
                        }
                        if (auto* sp = Member(st, "speed")) state.speed = Number(*sp, "speed");
                        if (auto* t = Member(st, "tag")) state.tag = Text(*t, "tag");
                        layer.states.push_back(std::move(state));
                    }
                if (auto* d = Member(l, "defaultState")) {
                    layer.defaultState = Text(*d, "defaultState");
                    bool known = std::any_of(layer.states.begin(), layer.states.end(),
                                             [&](auto& s) { return s.name == layer.defaultState; });
                    if (!known)
                        throw Bad{"defaultState '" + layer.defaultState + "' is not a state of its layer"};
                }
                out.AddLayer(std::move(layer));
            }
    });
}

bool DeclaredAssetReader::ReadAnimationClip(std::string_view text, AnimationClip& out, std::string* error) {
    return Guard(error, [&] {
        json j = Parse(text);
        if (auto* v = Member(j, "frameRate")) out.set_frameRate(Number(*v, "frameRate"));
        if (auto* v = Member(j, "wrapMode")) {
            std::string m = Text(*v, "wrapMode");
            static const std::pair<const char*, WrapMode> modes[] = {
                {"Default", WrapMode::Default},
                {"Once", WrapMode::Once},
                {"Loop", WrapMode::Loop},
                {"PingPong", WrapMode::PingPong},
                {"ClampForever", WrapMode::ClampForever}};
            bool found = false;
            for (auto& [n, w] : modes)
                if (m == n) {
                    out.set_wrapMode(w);
                    found = true;
                }
            if (!found) throw Bad{"unknown wrapMode '" + m + "'"};
        }
        if (auto* v = Member(j, "curves")) {
            if (!v->is_array()) throw Bad{"curves must be a list"};
            for (auto& c : *v) {
                if (!c.is_object()) throw Bad{"a curve must be an object"};
                std::string path, type, prop;
                if (auto* p = Member(c, "path")) path = Text(*p, "curve path");
                if (auto* t = Member(c, "type")) type = Text(*t, "curve type");
                auto* pr = Member(c, "property");
                if (!pr) throw Bad{"a curve needs a property"};
                prop = Text(*pr, "curve property");
                std::vector<Keyframe> keys;
                if (auto* k = Member(c, "keys")) {
                    if (!k->is_array()) throw Bad{"keys must be a list"};
                    for (auto& key : *k) {
                        Vector4 kv = Numbers(key, 2, "key");
                        keys.emplace_back(kv.x, kv.y, kv.z, kv.w);
                    }
                }
                out.SetCurve(std::move(path), std::move(type), std::move(prop),
                             AnimationCurve(std::move(keys)));
            }
        }
        if (auto* v = Member(j, "length")) out.set_length(Number(*v, "length"));
    });
}

}  // namespace vessa
