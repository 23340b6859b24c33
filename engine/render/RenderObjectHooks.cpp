#include "engine/render/RenderObjectHooks.h"

#include <algorithm>

namespace vessa {

namespace {
std::vector<RenderObjectHooks*>& All() {
    static std::vector<RenderObjectHooks*> all;
    return all;
}
}  // namespace

RenderObjectHooks::RenderObjectHooks() {
    All().push_back(this);
}

RenderObjectHooks::RenderObjectHooks(const RenderObjectHooks&) {
    All().push_back(this);
}

RenderObjectHooks::~RenderObjectHooks() {
    std::erase(All(), this);
}

const std::vector<RenderObjectHooks*>& RenderObjectHooks::all() {
    return All();
}

}  // namespace vessa
