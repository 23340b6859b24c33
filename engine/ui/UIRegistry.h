// Private to engine/ui: the live UI components the rebuild pass and the raycasters walk, each list
// in the order the components were enabled.
#pragma once

#include <algorithm>
#include <vector>

namespace vessa {

class Canvas;
class CanvasScaler;
class Graphic;
class RectMask2D;
class Component;

namespace detail {

template <class T>
void ListAdd(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void ListRemove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

struct UIRegistry {
    std::vector<Canvas*> canvases;
    std::vector<CanvasScaler*> scalers;
    std::vector<Graphic*> graphics;
    std::vector<RectMask2D*> rectMasks;
    std::vector<Component*> layoutControllers;
};

UIRegistry& Registry();

}  // namespace detail
}  // namespace vessa
