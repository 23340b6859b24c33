// The data of an object template: one node per game object (name, active switch, layer, tag, local
// pose, components by registered type name with their serialized field values, children). Plain
// data, built by code or read from template JSON; GameObjectTemplate turns it into live objects.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/FieldValue.h"

namespace vessa {

struct TemplateComponent {
    std::string type;
    std::vector<std::pair<std::string, FieldValue>> fields;

    TemplateComponent& Set(std::string field, FieldValue value) {
        fields.emplace_back(std::move(field), std::move(value));
        return *this;
    }
    bool operator==(const TemplateComponent&) const = default;
};

struct TemplateNode {
    std::string name = "GameObject";
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    // The new child / component; references stay valid only until the next addition here.
    TemplateNode& AddChild(std::string childName) {
        children.emplace_back();
        children.back().name = std::move(childName);
        return children.back();
    }
    TemplateComponent& AddComponent(std::string typeName) {
        components.push_back({std::move(typeName), {}});
        return components.back();
    }
    bool operator==(const TemplateNode&) const = default;
};

}  // namespace vessa
