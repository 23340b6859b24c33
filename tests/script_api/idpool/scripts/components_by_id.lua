-- Components by id, with types given as class tables or names; the PoolCell's registration, its
-- resource facts and its destroy callbacks; the purge of an id looked up as the wrong kind.
local pool = Game.Vek.CSGameIDPool.Instance
local PoolCell = Game.Vek.PoolCell

local top = pool:CreateGameObjectID("Top")
local mid = pool:CreateSceneGoByRootID("Mid", top)
local low = pool:CreateSceneGoByRootID("Low", mid)

-- Types: a class table, an engine type name or a script path; anything else is an argument error.
local tr = pool:GetComponent(low, VessaEngine.Transform)
test.ok(rawequal(tr, pool:GetGameObjectLazy(low).transform), "the object's own transform")
test.ok(rawequal(pool:GetComponent(low, "Transform"), tr))
test.ok(rawequal(pool:GetComponent(low, "VessaEngine.Transform"), tr))
test.raises(function() pool:GetComponent(low, "NoSuchType") end, "component type")
test.raises(function() pool:GetComponent(low, VessaEngine.GameObject) end, "component type")
test.raises(function() pool:GetComponent(low, 5) end, "bad argument")

-- Add, get-or-add (at most one), searches up the hierarchy in both orders.
test.eq(pool:GetComponent(low, PoolCell), nil)
local cLow = pool:AddComponent(low, PoolCell)
test.ok(cLow ~= nil)
test.ok(rawequal(pool:TryGetComponent(low, PoolCell), cLow), "existing one")
test.eq(#pool:GetComponentsInChildren(low, PoolCell, true), 1, "no second cell")
local cTop = pool:TryGetComponent(top, "PoolCell")
test.ok(rawequal(pool:GetComponentInParent(low, PoolCell), cLow), "self first")
test.ok(rawequal(pool:GetComponentInParentUpOrder(low, PoolCell, false), cTop), "from the parent up")
test.ok(rawequal(pool:GetComponentInParentDownOrder(low, PoolCell), cTop), "nearest the root")
local up = pool:GetComponentsInParentUpOrder(low, PoolCell)
test.eq(#up, 2); test.ok(rawequal(up[1], cLow) and rawequal(up[2], cTop), "from the object up")
local down = pool:GetComponentsInParentDownOrder(low, PoolCell)
test.ok(rawequal(down[1], cTop) and rawequal(down[2], cLow), "root first")
test.eq(#pool:GetComponentsInParent(low, PoolCell, false), 2)
test.ok(rawequal(pool:GetComponentInChildren(top, PoolCell, false), cTop))
test.eq(#pool:GetComponentsInChildren(top, VessaEngine.Transform, false), 3)
test.eq(pool:GetComponentsInChildren(0, PoolCell, false), nil, "bad id gives nil, not a list")
test.eq(pool:GetComponent(0, PoolCell), nil)

-- A cell registers its object when it wakes; it keeps its path and owner.
local go = VessaEngine.GameObject.New("FromResource")
test.eq(pool:IsValid(go:GetInstanceID()), false, "not registered yet")
local cell = go:AddComponent("PoolCell")
test.ok(pool:IsValid(go:GetInstanceID()), "registered by its cell")
cell:SetPath("ui/panel", 3)
test.eq(cell:GetPath(), "ui/panel")
pool:SetLuaFilePath(go:GetInstanceID(), "PanelView")

-- Destroy callbacks: each added once, removable, run once when the object is destroyed.
local calls = {}
local function onLua() calls[#calls + 1] = "lua" end
local function onCall() calls[#calls + 1] = "call" end
local function dropped() calls[#calls + 1] = "dropped" end
cell:AddOnDestroyLuaCall(onLua); cell:AddOnDestroyLuaCall(onLua)
cell:AddOnDestroyCall(onCall); cell:AddOnDestroyCall(onCall)
cell:AddOnDestroyLuaCall(dropped); cell:RemoveOnDestroyLuaCall(dropped)
cell:AddOnDestroyCall(dropped); cell:RemoveOnDestroyCall(dropped)
local id = go:GetInstanceID()
VessaEngine.Object.Destroy(go)
test.eq(#calls, 0, "not before the destroy takes effect")
test.step()
test.eq(table.concat(calls, ","), "call,lua", "framework-form callbacks first, each once")
test.eq(pool:IsValid(id), false, "the cell removed its entry")

-- A component registered by id is forgotten by any scene-object lookup of that id.
local trId = pool:AddObject(tr)
test.ok(rawequal(pool:GetObjectLazy(trId), tr))
test.eq(pool:IsValid(trId), false, "a component is not a scene object")
test.eq(pool:GetObjectLazy(trId), nil, "and its entry is gone")
test.eq(pool:AddObject(nil), 0)
test.eq(pool:GetSafeInstanceID(tr), tr:GetInstanceID())

-- A component destroyed by id.
local extra = pool:AddComponent(mid, PoolCell)
local extraId = pool:AddObject(extra)
pool:DestroyObjectID(extraId)
test.eq(pool:GetObjectLazy(extraId), nil, "entry removed at once")
test.step()
test.ok(IsNull(extra))
test.eq(pool:GetComponent(mid, PoolCell), nil)
