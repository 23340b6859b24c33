// LuaTableView: a component that mirrors a script table into a tree of KeyValueData nodes for
// inspection tools, and writes changed values back. The mirror follows nested tables as child nodes;
// a table met again (cycles, shared sub-tables) or one deeper than kMaxDepth levels is shown as a
// plain value, so neither cycles nor very deep tables can exhaust the stack. The key
// "_class_type" is never mirrored. Write-back uses raw sets (no metamethods); a table that is no
// longer alive is reported with the engine error "table is not alive" and left alone. Main thread.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "devtools/KeyValueData.h"
#include "engine/core/Behaviour.h"
#include "lua/FunctionHandle.h"
#include "lua/TableHandle.h"
#include "lua/Value.h"

class LuaTableView : public vessa::Behaviour {
    VESSA_OBJECT(LuaTableView, vessa::Behaviour)
public:
    static constexpr int kMaxDepth = 64;
    static constexpr const char* kNoVoMessage = "lua 传过来的vo 为null";

    lua::TableHandle vo;
    std::shared_ptr<KeyValueData> data;
    lua::FunctionHandle myLuaFunc;

    // Builds the mirror of `table` from scratch. Throws std::invalid_argument (kNoVoMessage, a
    // script error for the caller) when it is not a live table.
    void UpdateVo(const lua::TableHandle& table);
    // Writes the mirror's values into the table (children into their own tables).
    void SetKeyValue(const lua::TableHandle& table, const std::shared_ptr<KeyValueData>& node);
    void SetUpdateFunc(const lua::FunctionHandle& func) { myLuaFunc = func; }
    void DisposeVo();

    // False for nil, true for a value that is no reference, and for a reference while it is alive.
    static bool IsLuaRefAlive(const lua::Value& o);

protected:
    void OnDestroy() override { DisposeVo(); }

private:
    using Seen = std::unordered_set<const void*>;
    void Build(lua_State* L, int tableIdx, KeyValueData& node, const std::string& name, Seen& seen, int depth);
    void WriteBack(const lua::TableHandle& table, const KeyValueData& node, int depth);
};
