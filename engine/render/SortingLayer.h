// Sorting layers: named draw-order bands for canvases and sprites. "Default" (id 0) always exists;
// layers added later draw after it. A layer's value is its place in the order; ids never change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vessa {

class SortingLayer {
public:
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    int value() const;

    // Adds a layer at the end of the order and gives its id (the existing id for a known name).
    static int Add(std::string name);
    static int NameToID(std::string_view name);  // 0 for an unknown name
    static std::string IDToName(int id);         // empty for an unknown id
    static int GetLayerValueFromID(int id);      // 0 for an unknown id
    static int GetLayerValueFromName(std::string_view name);
    static bool IsValid(int id);
    static const std::vector<SortingLayer>& layers();
    // Back to "Default" alone (tests).
    static void ResetForTests();

private:
    SortingLayer(int id, std::string name) : id_(id), name_(std::move(name)) {}
    struct Table;
    static Table& T();
    int id_ = 0;
    std::string name_;
};

}  // namespace vessa
