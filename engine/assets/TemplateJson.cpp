#include "engine/assets/TemplateJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetKind.h"

namespace vessa {

using nlohmann::json;

namespace {
struct Bad {
    std::string why;
};

const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// A number the engine keeps as a float: refused when the float cannot hold it (it would become
// infinite, and no longer be written back as a number).
float FiniteFloat(const json& x, const char* what) {
    if (!x.is_number()) throw Bad{std::string(what) + " must hold numbers"};
    float f = x.get<float>();
    if (!std::isfinite(f)) throw Bad{std::string(what) + " holds a number out of range"};
    return f;
}

std::vector<float> Floats(const json& v, size_t min, size_t max, const char* what) {
    if (!v.is_array() || v.size() < min || v.size() > max)
        throw Bad{std::string(what) + " has the wrong shape"};
    std::vector<float> out;
    for (auto& x : v) out.push_back(FiniteFloat(x, what));
    return out;
}

const char* const kWrapNames[] = {"Default", "Once", "Loop", "PingPong", "ClampForever"};
const WrapMode kWraps[] = {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                           WrapMode::ClampForever};

WrapMode WrapOf(const json* v) {
    if (!v) return WrapMode::ClampForever;
    if (v->is_string()) {
        for (size_t i = 0; i < std::size(kWrapNames); ++i)
            if (v->get<std::string>() == kWrapNames[i]) return kWraps[i];
    }
    throw Bad{"a wrap mode is one of Default, Once, Loop, PingPong, ClampForever"};
}

const char* WrapName(WrapMode m) {
    for (size_t i = 0; i < std::size(kWraps); ++i)
        if (kWraps[i] == m) return kWrapNames[i];
    return "ClampForever";
}

AnimationCurve CurveOf(const json& j) {
    auto* keys = Member(j, "curve");
    if (!keys || !keys->is_array()) throw Bad{"a curve's keys must be a list"};
    std::vector<Keyframe> ks;
    for (auto& k : *keys) {
        auto f = Floats(k, 2, 4, "a curve key");
        if (f.size() == 3) throw Bad{"a curve key is [time, value] or [time, value, inTangent, outTangent]"};
        ks.emplace_back(f[0], f[1], f.size() == 4 ? f[2] : 0.0f, f.size() == 4 ? f[3] : 0.0f);
    }
    AnimationCurve c(std::move(ks));
    c.preWrapMode = WrapOf(Member(j, "preWrapMode"));
    c.postWrapMode = WrapOf(Member(j, "postWrapMode"));
    return c;
}

Gradient GradientOf(const json& g) {
    if (!g.is_object()) throw Bad{"a gradient must be an object"};
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    if (auto* c = Member(g, "colors")) {
        if (!c->is_array()) throw Bad{"a gradient's colors must be a list"};
        for (auto& k : *c) {
            auto f = Floats(k, 4, 4, "a gradient colour key [r, g, b, time]");
            colors.emplace_back(Color(f[0], f[1], f[2], 1.0f), f[3]);
        }
    }
    if (auto* a = Member(g, "alphas")) {
        if (!a->is_array()) throw Bad{"a gradient's alphas must be a list"};
        for (auto& k : *a) {
            auto f = Floats(k, 2, 2, "a gradient alpha key [alpha, time]");
            alphas.emplace_back(f[0], f[1]);
        }
    }
    Gradient out;
    out.SetKeys(std::move(colors), std::move(alphas));
    if (auto* m = Member(g, "mode")) {
        if (*m == "Blend") {
            out.mode = GradientMode::Blend;
        } else if (*m == "Fixed") {
            out.mode = GradientMode::Fixed;
        } else {
            throw Bad{"a gradient's mode is Blend or Fixed"};
        }
    }
    return out;
}

FieldValue Value(const json& v, int depth) {
    if (depth > TemplateJson::kMaxDepth) throw Bad{"a field value nested too deeply"};
    switch (v.type()) {
        case json::value_t::null:
            return {};
        case json::value_t::boolean:
            return v.get<bool>();
        case json::value_t::number_integer:
            return v.get<int64_t>();
        case json::value_t::number_unsigned: {
            uint64_t u = v.get<uint64_t>();
            if (u <= uint64_t(INT64_MAX)) return int64_t(u);
            return double(u);
        }
        case json::value_t::number_float:
            return v.get<double>();
        case json::value_t::string:
            return v.get<std::string>();
        case json::value_t::array: {
            // Numbers only (vectors, colours, number lists) stay a plain number list.
            bool numbers = true;
            for (auto& x : v) numbers = numbers && x.is_number();
            if (numbers) {
                std::vector<double> list;
                list.reserve(v.size());
                for (auto& x : v) list.push_back(x.get<double>());
                return list;
            }
            FieldList list;
            list.items.reserve(v.size());
            for (auto& x : v) list.items.push_back(Value(x, depth + 1));
            return list;
        }
        case json::value_t::object: {
            if (auto* ref = Member(v, "ref")) {
                if (!ref->is_string()) throw Bad{"a reference's ref must be a path"};
                ObjectPath p{ref->get<std::string>(), {}};
                if (auto* c = Member(v, "component")) {
                    if (!c->is_string()) throw Bad{"a reference's component must be a type name"};
                    p.component = c->get<std::string>();
                }
                return p;
            }
            if (auto* asset = Member(v, "asset")) {
                auto* kind = Member(v, "kind");
                if (!asset->is_string() || !kind || !kind->is_string())
                    throw Bad{"an asset reference is {\"asset\": name, \"kind\": kind}"};
                if (!AssetKinds::FromName(kind->get<std::string>()))
                    throw Bad{"unknown asset kind '" + kind->get<std::string>() + "'"};
                AssetPath p{asset->get<std::string>(), kind->get<std::string>(), {}};
                if (auto* b = Member(v, "bundle")) {
                    if (!b->is_string()) throw Bad{"an asset reference's bundle must be a name"};
                    p.bundle = b->get<std::string>();
                }
                return p;
            }
            if (v.contains("curve")) return CurveOf(v);
            if (auto* g = Member(v, "gradient")) return GradientOf(*g);
            if (auto* f = Member(v, "fields")) {
                if (!f->is_object()) throw Bad{"a record's fields must be an object"};
                FieldRecord r;
                r.fields.reserve(f->size());
                for (auto& [name, val] : f->items()) r.fields.emplace_back(name, Value(val, depth + 1));
                return r;
            }
            throw Bad{"an object field must be a reference, an asset, a curve, a gradient or a record"};
        }
        default:
            throw Bad{"unsupported field value"};
    }
}

void ReadNode(const json& j, TemplateNode& node, int depth, int& count) {
    if (depth > TemplateJson::kMaxDepth) throw Bad{"template nested too deeply"};
    if (++count > TemplateJson::kMaxNodes) throw Bad{"template has too many objects"};
    if (!j.is_object()) throw Bad{"an object must be a JSON object"};
    if (auto* v = Member(j, "name")) {
        if (!v->is_string()) throw Bad{"name must be a text"};
        node.name = v->get<std::string>();
    }
    if (auto* v = Member(j, "active")) {
        if (!v->is_boolean()) throw Bad{"active must be true or false"};
        node.active = v->get<bool>();
    }
    if (auto* v = Member(j, "layer")) {
        if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 31)
            throw Bad{"layer must be an integer 0..31"};
        node.layer = v->get<int>();
    }
    if (auto* v = Member(j, "tag")) {
        if (!v->is_string()) throw Bad{"tag must be a text"};
        node.tag = v->get<std::string>();
    }
    if (auto* v = Member(j, "position")) {
        auto p = Floats(*v, 3, 3, "position");
        node.localPosition = Vector3(p[0], p[1], p[2]);
    }
    if (auto* v = Member(j, "rotation")) {
        // Three numbers are Euler angles in degrees, four a quaternion (normalised unless it already
        // is unit length, so a written rotation reads back bit for bit).
        auto r = Floats(*v, 3, 4, "rotation");
        if (r.size() == 3) {
            node.localRotation = Quaternion::Euler(Vector3(r[0], r[1], r[2]));
        } else {
            Quaternion q(r[0], r[1], r[2], r[3]);
            double n = double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w;
            node.localRotation = std::fabs(n - 1) <= 1e-6 ? q : Quaternion::Normalize(q);
        }
    }
    if (auto* v = Member(j, "scale")) {
        auto s = Floats(*v, 3, 3, "scale");
        node.localScale = Vector3(s[0], s[1], s[2]);
    }
    if (auto* v = Member(j, "components")) {
        if (!v->is_array()) throw Bad{"components must be a list"};
        for (auto& c : *v) {
            if (!c.is_object()) throw Bad{"a component must be an object"};
            auto* type = Member(c, "type");
            if (!type || !type->is_string() || type->get<std::string>().empty())
                throw Bad{"a component needs a type name"};
            TemplateComponent& comp = node.AddComponent(type->get<std::string>());
            if (auto* f = Member(c, "fields")) {
                if (!f->is_object()) throw Bad{"fields must be an object"};
                for (auto& [name, val] : f->items()) comp.Set(name, Value(val, depth + 1));
            }
        }
    }
    if (auto* v = Member(j, "children")) {
        if (!v->is_array()) throw Bad{"children must be a list"};
        node.children.reserve(v->size());
        for (auto& c : *v) {
            node.children.emplace_back();
            ReadNode(c, node.children.back(), depth + 1, count);
        }
    }
}

// ---- writing ----

json WriteValue(const FieldValue& v);

json WriteCurve(const AnimationCurve& c) {
    json keys = json::array();
    for (const Keyframe& k : c.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"curve", keys},
            {"preWrapMode", WrapName(c.preWrapMode)},
            {"postWrapMode", WrapName(c.postWrapMode)}};
}

json WriteGradient(const Gradient& g) {
    json colors = json::array(), alphas = json::array();
    for (const auto& k : g.colorKeys()) colors.push_back({k.color.r, k.color.g, k.color.b, k.time});
    for (const auto& k : g.alphaKeys()) alphas.push_back({k.alpha, k.time});
    return {{"gradient",
             {{"colors", colors},
              {"alphas", alphas},
              {"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}}}};
}

json WriteValue(const FieldValue& value) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int64_t> ||
                                 std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<double>>) {
                return x;
            } else if constexpr (std::is_same_v<T, double>) {
                // JSON has no infinity or NaN; such a number (built in code) is written as null.
                return std::isfinite(x) ? json(x) : json(nullptr);
            } else if constexpr (std::is_same_v<T, ObjectPath>) {
                json j{{"ref", x.path}};
                if (!x.component.empty()) j["component"] = x.component;
                return j;
            } else if constexpr (std::is_same_v<T, AssetPath>) {
                json j{{"asset", x.name}, {"kind", x.kind}};
                if (!x.bundle.empty()) j["bundle"] = x.bundle;
                return j;
            } else if constexpr (std::is_same_v<T, FieldList>) {
                json a = json::array();
                for (const FieldValue& e : x.items) a.push_back(WriteValue(e));
                return a;
            } else if constexpr (std::is_same_v<T, FieldRecord>) {
                json f = json::object();
                for (const auto& [name, e] : x.fields) f[name] = WriteValue(e);
                return {{"fields", f}};
            } else if constexpr (std::is_same_v<T, AnimationCurve>) {
                return WriteCurve(x);
            } else {
                return WriteGradient(x);
            }
        },
        value.storage());
}

json WriteNode(const TemplateNode& n) {
    json j{{"name", n.name},
           {"active", n.active},
           {"layer", n.layer},
           {"tag", n.tag},
           {"position", {n.localPosition.x, n.localPosition.y, n.localPosition.z}},
           {"rotation", {n.localRotation.x, n.localRotation.y, n.localRotation.z, n.localRotation.w}},
           {"scale", {n.localScale.x, n.localScale.y, n.localScale.z}}};
    if (!n.components.empty()) {
        json comps = json::array();
        for (const TemplateComponent& c : n.components) {
            json fields = json::object();
            for (const auto& [name, v] : c.fields) fields[name] = WriteValue(v);
            comps.push_back({{"type", c.type}, {"fields", fields}});
        }
        j["components"] = comps;
    }
    if (!n.children.empty()) {
        json kids = json::array();
        for (const TemplateNode& c : n.children) kids.push_back(WriteNode(c));
        j["children"] = kids;
    }
    return j;
}
}  // namespace

std::optional<TemplateNode> TemplateJson::Parse(std::string_view text, std::string* error) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    TemplateNode root;
    int count = 0;
    try {
        ReadNode(j, root, 0, count);
    } catch (const Bad& b) {
        if (error) *error = b.why;
        return std::nullopt;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return root;
}

std::string TemplateJson::Write(const TemplateNode& root) {
    // Texts built in code may hold invalid UTF-8; they are written with U+FFFD instead.
    return WriteNode(root).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vessa
