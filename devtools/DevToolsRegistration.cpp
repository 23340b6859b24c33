#include "devtools/DevToolsRegistration.h"

#include <vector>

#include "devtools/CustomAssetbundleLooker.h"
#include "devtools/KeyValueData.h"
#include "devtools/LuaTableView.h"
#include "devtools/RemoteDebugServerFactory.h"
#include "lua/Binding.h"

namespace {

// A mirror entry as the scripts see it: the plain value, or the child node.
struct EntryView {
    const KeyValueData::Entry* entry = nullptr;
};
// A node's key-value map as a fresh script table.
struct KeyValueView {
    const KeyValueData* node = nullptr;
};

}  // namespace

namespace lua {

template <>
struct Stack<EntryView> {
    static void Push(lua_State* L, const EntryView& v) {
        if (!v.entry) return lua_pushnil(L);
        if (auto* child = std::get_if<std::shared_ptr<KeyValueData>>(v.entry))
            Stack<std::shared_ptr<KeyValueData>>::Push(L, *child);
        else
            std::get<lua::Value>(*v.entry).Push(L);
    }
};

template <>
struct Stack<KeyValueView> {
    static void Push(lua_State* L, const KeyValueView& v) {
        lua_createtable(L, 0, v.node ? static_cast<int>(v.node->keyValue.size()) : 0);
        if (!v.node) return;
        for (const auto& [key, entry] : v.node->keyValue) {
            key.value().Push(L);
            if (lua_isnil(L, -1)) {  // a key whose referenced value is gone
                lua_pop(L, 1);
                continue;
            }
            Stack<EntryView>::Push(L, EntryView{&entry});
            lua_rawset(L, -3);
        }
    }
};

}  // namespace lua

namespace {

void RegisterMirror(lua::Registry& reg) {
    reg.Class<KeyValueData>("KeyValueData")
        .Factory([] { return std::make_shared<KeyValueData>(); })
        .Field("luaTable", &KeyValueData::luaTable)
        .Field("name", &KeyValueData::name)
        .Property("keys",
                  [](const KeyValueData& d) {
                      std::vector<lua::Value> keys;
                      keys.reserve(d.keys.size());
                      for (const MirrorKey& k : d.keys) keys.push_back(k.value());
                      return keys;
                  })
        .Property("keyValue",
                  [](const KeyValueData& d) { return KeyValueView{&d}; })
        .Method("GetValue",
                [](const KeyValueData& d, lua_State* L, const lua::Value& key) {
                    return EntryView{d.Find(MirrorKey::FromValue(L, key))};
                })
        .Method("SetValue",
                [](KeyValueData& d, lua_State* L, const lua::Value& key, std::shared_ptr<KeyValueData> child) {
                    if (child)
                        d.Set(MirrorKey::FromValue(L, key), child);
                    else
                        d.Set(MirrorKey::FromValue(L, key), lua::Value());
                })
        .Method("SetValue", [](KeyValueData& d, lua_State* L, const lua::Value& key, const lua::Value& value) {
            d.Set(MirrorKey::FromValue(L, key), value);
        });

    reg.Class<LuaTableView>("LuaTableView")
        .Method("UpdateVo", &LuaTableView::UpdateVo)
        .Method("SetKeyValue", &LuaTableView::SetKeyValue)
        .Method("SetUpdateFunc", &LuaTableView::SetUpdateFunc)
        .Method("DisposeVo", &LuaTableView::DisposeVo)
        .Field("vo", &LuaTableView::vo)
        .Field("data", &LuaTableView::data)
        .Field("myLuaFunc", &LuaTableView::myLuaFunc)
        .StaticMethod("IsLuaRefAlive", &LuaTableView::IsLuaRefAlive);
}

void RegisterWindows(lua::Registry& reg) {
    using Game::Vek::CustomAssetbundleLooker;
    reg.Class<CustomAssetbundleLooker>("Game.Vek.CustomAssetbundleLooker")
        .StaticProperty("Instance", &CustomAssetbundleLooker::Instance)
        .Method("ShowOrHide", &CustomAssetbundleLooker::ShowOrHide)
        .Method("AddLoadedBundleName", &CustomAssetbundleLooker::AddLoadedBundleName)
        .Method("ExportLoadedBundleInfos", &CustomAssetbundleLooker::ExportLoadedBundleInfos)
        .Method("TakeBaseShot", &CustomAssetbundleLooker::TakeBaseShot)
        .Method("TakeSnapShot", &CustomAssetbundleLooker::TakeSnapShot)
        .Method("ExportXmlData", &CustomAssetbundleLooker::ExportXmlData);

    reg.Class<RemoteDebugServerFactory>("RemoteDebugServerFactory")
        .Method("Awake", &RemoteDebugServerFactory::SetUpServer)
        .Method("RefreshGameObjects", &RemoteDebugServerFactory::RefreshGameObjects)
        .Field("ServerPort", &RemoteDebugServerFactory::ServerPort)
        .Field("BroadcastPort", &RemoteDebugServerFactory::BroadcastPort)
        .Property("addGoList", [](const RemoteDebugServerFactory& f) {
            std::vector<vessa::GameObject*> list;
            for (const auto& ref : f.addGoList)
                if (ref) list.push_back(ref.Get());
            return list;
        });
}

}  // namespace

void RegisterDevTools(lua::Registry& reg) {
    RegisterMirror(reg);
    RegisterWindows(reg);
}
