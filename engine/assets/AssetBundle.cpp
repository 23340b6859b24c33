#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetTracker.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Shader.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
// Ids of the listed bundles, in load order.
std::vector<int>& Loaded() {
    static std::vector<int> ids;
    return ids;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// Shared between a create request's worker and its finishing step.
struct AssetBundle::LoadState {
    std::vector<uint8_t> bytes;
    std::string path;
    std::optional<BundleImage> image;
    std::string error;
};

AssetBundle::AssetBundle(BundleImage image, std::string name, bool listed)
    : Object(std::move(name)), image_(std::move(image)), loaded_(image_.entries.size(), 0), listed_(listed) {
    for (uint32_t i = 0; i < image_.entries.size(); ++i) {
        const std::string& full = image_.entries[i].name;
        std::string lower = Lower(full);
        byLowerName_[lower].push_back(i);
        std::string shortName = Lower(AssetDecoder::ShortName(full));
        if (shortName != lower) byLowerName_[shortName].push_back(i);
    }
}

AssetBundle* AssetBundle::Open(BundleImage image, std::string name, bool listed) {
    auto* b = Object::New<AssetBundle>(std::move(image), std::move(name), listed);
    if (listed) Loaded().push_back(b->GetInstanceID());
    return b;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    std::string error;
    auto image = BundleReader::ReadFile(path, &error);
    if (!image) {
        Debug::LogError("AssetBundle: cannot load '" + path + "': " + error);
        return nullptr;
    }
    return Open(std::move(*image), FileName(path), true);
}

AssetBundle* AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
    std::string error;
    auto image = BundleReader::Read(std::move(bytes), &error);
    if (!image) {
        Debug::LogError("AssetBundle: cannot load bundle from memory: " + error);
        return nullptr;
    }
    return Open(std::move(*image), std::string(), true);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::StartLoad(std::shared_ptr<LoadState> state,
                                                                 bool fromFile) {
    auto op = std::make_shared<AssetBundleCreateRequest>();
    // The worker sees only the state and the operation's atomic progress.
    AsyncOperation* progressSink = op.get();
    auto work = [state, progressSink, fromFile](const std::atomic<bool>& cancel) {
        // Most of the time is reading and decompressing; the rest waits for the main thread.
        auto report = [progressSink](float p) { progressSink->SetProgress(p * 0.9f); };
        state->image = fromFile ? BundleReader::ReadFile(state->path, &state->error, report, &cancel)
                                : BundleReader::Read(std::move(state->bytes), &state->error, report, &cancel);
    };
    auto finish = [state, op, fromFile](bool cancelled) {
        if (!cancelled && state->image) {
            op->bundle_ =
                AssetBundle::Open(std::move(*state->image), fromFile ? FileName(state->path) : "", true);
        } else if (!cancelled) {
            Debug::LogError("AssetBundle: cannot load " +
                            (fromFile ? "'" + state->path + "'" : std::string("bundle from memory")) + ": " +
                            state->error);
        }
        state->image.reset();
        op->MarkDone();
    };
    AssetWorker::Run(std::move(work), std::move(finish));
    return op;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto state = std::make_shared<LoadState>();
    state->path = path;
    return StartLoad(std::move(state), true);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
    auto state = std::make_shared<LoadState>();
    state->bytes = std::move(bytes);
    return StartLoad(std::move(state), false);
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (AssetBundle* b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    std::erase_if(Loaded(), [&](int id) {
        auto* b = dynamic_cast<AssetBundle*>(Object::FindByInstanceID(id));
        if (b) out.push_back(b);
        return b == nullptr;
    });
    return out;
}

int AssetBundle::FindEntry(std::string_view name, const TypeInfo& type, bool exactOnly) const {
    auto fits = [&](uint32_t i) { return AssetKinds::TypeOf(image_.entries[i].kind).IsA(type); };
    auto it = byLowerName_.find(Lower(name));
    if (it == byLowerName_.end()) return -1;
    const auto& candidates = it->second;
    for (uint32_t i : candidates)
        if (image_.entries[i].name == name && fits(i)) return int(i);
    if (exactOnly) return -1;
    for (uint32_t i : candidates)
        if (EqualsIgnoreCase(image_.entries[i].name, name) && fits(i)) return int(i);
    for (uint32_t i : candidates)
        if (fits(i)) return int(i);
    return -1;
}

Object* AssetBundle::LoadEntry(size_t index) {
    if (Object* o = Object::FindByInstanceID(loaded_[index])) return o;
    const BundleEntry& e = image_.entries[index];
    auto resolve = [this](const std::string& name, const TypeInfo& type) {
        return LoadDependency(name, type);
    };
    Object* obj = AssetDecoder::Decode(e.kind, e.name, image_.data(e), resolve);
    if (!obj) return nullptr;
    // A template's asset references resolve in this bundle for as long as it is loaded.
    if (auto* t = dynamic_cast<GameObjectTemplate*>(obj)) {
        t->set_assetResolver(
            [bundle = Ref<AssetBundle>(this)](const std::string& name, const TypeInfo& type) {
                AssetBundle* b = bundle.Get();
                return b ? b->LoadDependency(name, type) : nullptr;
            });
    }
    // Decoding may have loaded dependencies, but never this entry again: no kind refers to its own.
    loaded_[index] = obj->GetInstanceID();
    AssetTracker::Track(obj);
    return obj;
}

Object* AssetBundle::LoadDependency(const std::string& name, const TypeInfo& type) {
    if (Object* o = LoadAsset(name, type)) return o;
    // Materials name their shader by its declared name ("UI/Default"), not by its table name.
    if (!type.IsA(Shader::StaticType()) && &type != &Object::StaticType()) return nullptr;
    for (size_t i = 0; i < image_.entries.size(); ++i) {
        if (image_.entries[i].kind != AssetKind::Shader) continue;
        Object* s = LoadEntry(i);
        if (s && s->name() == name) return s;
    }
    return nullptr;
}

Object* AssetBundle::LoadAsset(std::string_view name, const TypeInfo& type) {
    if (IsDestroyed()) return nullptr;
    int i = FindEntry(name, type, false);
    return i < 0 ? nullptr : LoadEntry(size_t(i));
}

std::vector<Object*> AssetBundle::LoadAllAssets(const TypeInfo& type) {
    std::vector<Object*> out;
    if (IsDestroyed()) return out;
    for (size_t i = 0; i < image_.entries.size(); ++i) {
        if (!AssetKinds::TypeOf(image_.entries[i].kind).IsA(type)) continue;
        if (Object* o = LoadEntry(i)) out.push_back(o);
    }
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, const TypeInfo& type) {
    auto op = std::make_shared<AssetBundleRequest>();
    Ref<AssetBundle> self(this);
    AssetWorker::RunNextFrame([op, self, n = std::string(name), t = &type](bool cancelled) {
        if (AssetBundle* b = self.Get(); b && !cancelled) {
            op->asset_ = b->LoadAsset(n, *t);
            if (op->asset_) op->all_.push_back(op->asset_);
        }
        op->MarkDone();
    });
    return op;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(const TypeInfo& type) {
    auto op = std::make_shared<AssetBundleRequest>();
    Ref<AssetBundle> self(this);
    AssetWorker::RunNextFrame([op, self, t = &type](bool cancelled) {
        if (AssetBundle* b = self.Get(); b && !cancelled) {
            for (Object* o : b->LoadAllAssets(*t)) op->all_.emplace_back(o);
            if (!op->all_.empty()) op->asset_ = op->all_.front();
        }
        op->MarkDone();
    });
    return op;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    out.reserve(image_.entries.size());
    for (auto& e : image_.entries) out.push_back(e.name);
    return out;
}

bool AssetBundle::Contains(std::string_view name) const {
    return FindEntry(name, Object::StaticType(), false) >= 0;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (IsDestroyed()) return;
    if (unloadAllLoadedObjects) {
        for (int id : loaded_)
            if (Object* o = Object::FindByInstanceID(id)) Object::DestroyImmediate(o);
    }
    std::fill(loaded_.begin(), loaded_.end(), 0);
    Object::DestroyImmediate(this);  // OnObjectDestroy takes it off the list; nothing may follow
}

void AssetBundle::OnObjectDestroy() {
    std::erase(Loaded(), GetInstanceID());
    // Free the payload now; the object itself goes when the World lets it go.
    image_ = BundleImage();
    loaded_.clear();
    byLowerName_.clear();
}

}  // namespace vessa
