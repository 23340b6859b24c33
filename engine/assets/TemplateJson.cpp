#include "engine/assets/TemplateJson.h"

#include <nlohmann/json.hpp>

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

std::vector<float> Floats(const json& v, size_t min, size_t max, const char* what) {
    if (!v.is_array() || v.size() < min || v.size() > max)
        throw Bad{std::string(what) + " has the wrong shape"};
    std::vector<float> out;
    for (auto& x : v) {
        if (!x.is_number()) throw Bad{std::string(what) + " must hold numbers"};
        out.push_back(x.get<float>());
    }
    return out;
}

FieldValue Value(const json& v) {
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
            std::vector<double> list;
            for (auto& x : v) {
                if (!x.is_number()) throw Bad{"a list field must hold numbers only"};
                list.push_back(x.get<double>());
            }
            return list;
        }
        case json::value_t::object: {
            auto* ref = Member(v, "ref");
            if (!ref || !ref->is_string()) throw Bad{"an object field must be a reference {\"ref\": path}"};
            ObjectPath p{ref->get<std::string>(), {}};
            if (auto* c = Member(v, "component")) {
                if (!c->is_string()) throw Bad{"a reference's component must be a type name"};
                p.component = c->get<std::string>();
            }
            return p;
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
        // Three numbers are Euler angles in degrees, four a quaternion.
        auto r = Floats(*v, 3, 4, "rotation");
        node.localRotation = r.size() == 3 ? Quaternion::Euler(Vector3(r[0], r[1], r[2]))
                                           : Quaternion::Normalize(Quaternion(r[0], r[1], r[2], r[3]));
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
                for (auto& [name, val] : f->items()) comp.Set(name, Value(val));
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

}  // namespace vessa
