#include "engine/assets/BuiltinResources.h"

#include <map>
#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetTracker.h"
#include "engine/assets/BundleReader.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
struct BuiltinBundle {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::vector<std::string> names;
    int openId = 0;  // the open bundle of the current World, 0 before first use
};

struct Registry {
    std::map<std::string, BuiltinResources::Factory, std::less<>> factories;
    std::vector<BuiltinBundle> bundles;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

void BuiltinResources::Register(std::string path, Factory factory) {
    if (path.empty() || !factory) return;
    Reg().factories[std::move(path)] = std::move(factory);
}

void BuiltinResources::RegisterBundle(std::vector<uint8_t> bundleBytes) {
    std::string error;
    auto image = BundleReader::Read(bundleBytes, &error);
    if (!image) {
        Debug::LogError("Built-in resource bundle cannot be read: " + error);
        return;
    }
    BuiltinBundle b;
    for (auto& e : image->entries) b.names.push_back(e.name);
    b.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bundleBytes));
    Reg().bundles.push_back(std::move(b));
}

bool BuiltinResources::Has(std::string_view path) {
    auto& r = Reg();
    if (r.factories.find(path) != r.factories.end()) return true;
    for (auto& b : r.bundles)
        for (auto& n : b.names)
            if (n == path) return true;
    return false;
}

void BuiltinResources::Clear() {
    auto& r = Reg();
    r.factories.clear();
    for (auto& b : r.bundles)
        if (auto* open = dynamic_cast<AssetBundle*>(Object::FindByInstanceID(b.openId))) open->Unload(false);
    r.bundles.clear();
}

Object* BuiltinResources::Create(std::string_view path, const TypeInfo& type) {
    auto& r = Reg();
    if (auto it = r.factories.find(path); it != r.factories.end()) {
        Object* o = nullptr;
        try {
            o = it->second();
        } catch (...) {
            Debug::LogCurrentException("built-in resource " + std::string(path));
            return nullptr;
        }
        if (o && !o->GetType().IsA(type)) {
            Object::DestroyImmediate(o);
            return nullptr;
        }
        AssetTracker::Track(o);
        return o;
    }
    for (auto& b : r.bundles) {
        bool holds = false;
        for (auto& n : b.names) holds = holds || n == path;
        if (!holds) continue;
        AssetBundle* bundle = dynamic_cast<AssetBundle*>(Object::FindByInstanceID(b.openId));
        if (!bundle) {
            auto image = BundleReader::Read(*b.bytes);
            if (!image) continue;
            bundle = AssetBundle::Open(std::move(*image), "builtin", false);
            b.openId = bundle->GetInstanceID();
        }
        int i = bundle->FindEntry(path, type, true);
        if (i >= 0) return bundle->LoadEntry(size_t(i));
    }
    return nullptr;
}

}  // namespace vessa
