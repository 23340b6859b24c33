-- The facade's operations on object references, CsTools' object operations and GameGlobal.
local M = Game.Vek.CSToLuaInterManager
local CsTools = Game.Vek.CsTools
local pool = Game.Vek.CSGameIDPool.Instance
local GO = VessaEngine.GameObject
local function near3(v, x, y, z, msg)
    test.near(v.x, x, 1e-4, msg .. ".x"); test.near(v.y, y, 1e-4, msg .. ".y"); test.near(v.z, z, 1e-4, msg .. ".z")
end

local parent = GO.New("Parent")
parent.transform.position = Vector3.New(0, 10, 0)
local obj = GO.New("Obj")

-- Without the last argument the pose is local; with it, world.
M.SetGameObjectParent(obj, parent)
test.ok(pool:IsValid(obj:GetInstanceID()) and pool:IsValid(parent:GetInstanceID()), "both registered")
M.SetPosition(obj, 1, 2, 3)
near3(obj.transform.localPosition, 1, 2, 3, "local by default")
M.SetPosition(obj, 1, 2, 3, true)
near3(obj.transform.position, 1, 2, 3, "world when asked")
M.SetEulerRotation(obj, 0, 90, 0)
M.SetRotation(obj, 0, 0, 0, 1, true)
test.near(obj.transform.rotation.w, 1, 1e-6)
M.SetScale(obj, 2, 2, 2)
near3(obj.transform.localScale, 2, 2, 2, "scale")

-- Already a direct child: nothing changes and nothing is registered.
local c = GO.New("C")
c.transform:SetParent(parent.transform)
M.SetGameObjectParent(c, parent)
test.eq(pool:IsValid(c:GetInstanceID()), false, "not registered when nothing changes")
M.SetGameObjectParent(c, nil)  -- a null parent is ignored
test.raises(function() M.SetGameObjectParent(nil, parent) end, "null")

-- Zeroing poses registers the object.
M.SetGameObjectLocalTransformZero(obj)
near3(obj.transform.localPosition, 0, 0, 0, "local zero")
near3(obj.transform.position, 0, 10, 0, "at the parent")
M.SetGameObjectTransformZero(obj)
near3(obj.transform.position, 0, 0, 0, "world zero")
M.SetGameObjectTransformZero(nil)  -- guarded

-- Children and layers.
local deep = GO.New("Deep")
deep.transform:SetParent(c.transform)
test.ok(rawequal(M.GetChild(parent, "C/Deep"), deep))
test.ok(pool:IsValid(deep:GetInstanceID()), "a found child is registered")
test.ok(rawequal(M.GetChild(parent.transform, "C"), c))
test.eq(M.GetChild(parent, "None"), nil)
test.raises(function() M.GetChild(nil, "C") end, "null")
M.SetGameObjectLayer(c, 5)
test.eq(c.layer, 5); test.eq(deep.layer, 5)
test.raises(function() M.SetGameObjectLayer(nil, 5) end, "null")

local orphan = M.AddChild(nil)
test.ok(orphan ~= nil and orphan.transform.parent == nil, "AddChild(nil) gives an unparented object")
test.ok(pool:IsValid(orphan:GetInstanceID()), "and registers it")
parent.layer = 4
local kid = M.AddChild(parent)
test.ok(rawequal(kid.transform.parent, parent.transform))
test.eq(kid.layer, 4, "the parent's layer")
local inst = M.AddChild(parent, c)
test.eq(inst.name, "C(Clone)")
near3(inst.transform.localPosition, 0, 0, 0, "at the parent's origin")
test.eq(inst.transform:Find("Deep").gameObject.layer, 4, "the whole subtree takes the layer")
test.raises(function() M.AddChild(parent, nil) end, "instantiate")

-- The registry's children come from CsTools.AddChild.
local byId = pool:AddChildByID(parent:GetInstanceID(), c:GetInstanceID())
test.eq(pool:GetGameObjectLazy(byId).name, "C(Clone)")

-- CsTools: re-parent keeping the local pose, layers of a subtree.
local moved = GO.New("Moved")
moved.transform.localPosition = Vector3.New(1, 1, 1)
CsTools.SetParent(moved, parent)
near3(moved.transform.localPosition, 1, 1, 1, "local pose kept")
CsTools.SetParent(moved.transform, nil)
test.eq(moved.transform.parent, nil, "transform form: nil parent is the root")
test.raises(function() CsTools.SetParent(moved, nil) end, "parent")
CsTools.SetLayer(parent, 2)
test.eq(parent.layer, 2); test.eq(deep.layer, 2)

-- Small facts.
test.eq(M.GetZonePackageTag(), 100)
test.eq(M.intZonePackageTag, 100)
M.SelkGC()
test.eq(M.isUseUint64Userdata, false)
M.isUseUint64Userdata = true
test.eq(M.isUseUint64Userdata, true)
test.raises(function() M.isAndroid = false end, "read-only")

-- GameGlobal: the role by id, cleared by an id whose object is gone.
test.eq(GameGlobal.roleObj, nil)
local objId = obj:GetInstanceID()
GameGlobal.SetRoleByID(objId)
test.ok(rawequal(GameGlobal.roleObj, obj) and rawequal(GameGlobal.roleTrs, obj.transform))
VessaEngine.Object.Destroy(obj)
test.step()
test.eq(GameGlobal.roleObj, nil, "a destroyed role reads as nil")
GameGlobal.SetRole(parent)
GameGlobal.SetRoleByID(objId)
test.eq(GameGlobal.roleObj, nil, "an id whose object is gone clears the role")
test.eq(GameGlobal.roleTrs, nil)
test.eq(GameGlobal.bDebugMode, false)
GameGlobal.bDebugMode = true
test.eq(GameGlobal.bDebugMode, true)
