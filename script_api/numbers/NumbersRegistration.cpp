#include "script_api/numbers/NumbersRegistration.h"

#include "lua/Binding.h"
#include "script_api/numbers/Int64Helper.h"

namespace Game::Vek {

namespace {

using Int = lua_Integer;  // pushed as a plain script integer, unlike int64_t (boxed)

void RegisterInt64Helper(lua::Registry& reg) {
    using H = Int64Helper;
    reg.Class<H>("Game.Vek.Int64Helper")
        .StaticMethod("ConvertInt64ToDouble", &H::ConvertInt64ToDouble)
        .StaticMethod("ConvertUInt64ToDouble", &H::ConvertUInt64ToDouble)
        .StaticMethod("GetInt64Add", &H::GetInt64Add)
        .StaticMethod("GetUInt64Add", &H::GetUInt64Add)
        .StaticMethod("GetInt64Minus", &H::GetInt64Minus)
        .StaticMethod("GetUInt64Minus", &H::GetUInt64Minus)
        .StaticMethod("GetInt64Multi", &H::GetInt64Multi)
        .StaticMethod("GetUInt64Multi", &H::GetUInt64Multi)
        .StaticMethod("GetInt64Add2", &H::GetInt64Add2)
        .StaticMethod("GetUInt64Add2", &H::GetUInt64Add2)
        .StaticMethod("GetInt64Minus2", &H::GetInt64Minus2)
        .StaticMethod("GetUInt64Minus2", &H::GetUInt64Minus2)
        .StaticMethod("GetInt64Multi2", &H::GetInt64Multi2)
        .StaticMethod("GetUInt64Multi2", &H::GetUInt64Multi2)
        .StaticMethod("GetInt64Div", &H::GetInt64Div)
        .StaticMethod("GetUInt64Div", &H::GetUInt64Div)
        .StaticMethod("GetInt64Div2", &H::GetInt64Div2)
        .StaticMethod("GetUInt64Div2", &H::GetUInt64Div2)
        .StaticMethod("GetInt64Mod", &H::GetInt64Mod)
        .StaticMethod("GetUInt64Mod", &H::GetUInt64Mod)
        .StaticMethod("GetInt64Mod2", &H::GetInt64Mod2)
        .StaticMethod("GetUInt64Mod2", &H::GetUInt64Mod2)
        .StaticMethod("GetInt64Div01Value", &H::GetInt64Div01Value)
        .StaticMethod("GetUInt64Div01Value", &H::GetUInt64Div01Value)
        .StaticMethod("GetInt64Div01Value2", &H::GetInt64Div01Value2)
        .StaticMethod("GetUInt64Div01Value2", &H::GetUInt64Div01Value2)
        .StaticMethod("GetInt64Div01Value4", &H::GetInt64Div01Value4)
        .StaticMethod("GetUInt64Div01Value4", &H::GetUInt64Div01Value4)
        .StaticMethod("GetInt64DivValue2", &H::GetInt64DivValue2)
        .StaticMethod("GetUInt64DivValue2", &H::GetUInt64DivValue2)
        .StaticMethod("GetInt64DivValue4", &H::GetInt64DivValue4)
        .StaticMethod("GetUInt64DivValue4", &H::GetUInt64DivValue4);
}

}  // namespace

void RegisterScriptApiNumbers(lua::Registry& reg) {
    RegisterInt64Helper(reg);
}

}  // namespace Game::Vek
