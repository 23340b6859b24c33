#include "engine/render/SortingLayer.h"

namespace vessa {

struct SortingLayer::Table {
    std::vector<SortingLayer> layers{SortingLayer(0, "Default")};
    int nextId = 1;
};

SortingLayer::Table& SortingLayer::T() {
    static Table t;
    return t;
}

int SortingLayer::value() const {
    return GetLayerValueFromID(id_);
}

const std::vector<SortingLayer>& SortingLayer::layers() {
    return T().layers;
}

int SortingLayer::Add(std::string name) {
    for (auto& l : T().layers)
        if (l.name_ == name) return l.id_;
    int id = T().nextId++;
    T().layers.push_back(SortingLayer(id, std::move(name)));
    return id;
}

int SortingLayer::NameToID(std::string_view name) {
    for (auto& l : T().layers)
        if (l.name_ == name) return l.id_;
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (auto& l : T().layers)
        if (l.id_ == id) return l.name_;
    return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
    auto& ls = T().layers;
    for (size_t i = 0; i < ls.size(); ++i)
        if (ls[i].id_ == id) return static_cast<int>(i);
    return 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    return GetLayerValueFromID(NameToID(name));
}

bool SortingLayer::IsValid(int id) {
    for (auto& l : T().layers)
        if (l.id_ == id) return true;
    return false;
}

void SortingLayer::ResetForTests() {
    T().layers.resize(1, SortingLayer(0, "Default"));
    T().nextId = 1;
}

}  // namespace vessa
