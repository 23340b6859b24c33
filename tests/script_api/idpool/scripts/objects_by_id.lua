-- Scene objects driven only by id: create, find, clone by name, move, rotate, parent with and
-- without reset, layers by name and index, hide, destroy. Object references are read only to check.
local pool = Game.Vek.CSGameIDPool.Instance
local function obj(id) return pool:GetGameObjectLazy(id) end
local function near3(v, x, y, z, msg)
    test.near(v.x, x, 1e-4, msg .. ".x"); test.near(v.y, y, 1e-4, msg .. ".y"); test.near(v.z, z, 1e-4, msg .. ".z")
end

test.ok(rawequal(pool, Game.Vek.CSGameIDPool.Instance), "one registry")

-- Create: at the root, under a root by id and by name; an unresolved root creates nothing.
local root = pool:CreateGameObjectID("Root")
test.ok(root ~= 0 and pool:IsValid(root), "created and registered")
test.eq(obj(root).name, "Root")
local child = pool:CreateSceneGoByRootID("Child", root)
local leaf = pool:CreateSceneGoByRootName("Leaf", "Child")
test.eq(pool:CreateSceneGoByRootID("Lost", 987654321), 0, "unresolved root id")
test.eq(pool:CreateSceneGoByRootName("Lost", "NoSuchRoot"), 0, "unresolved root name")
test.eq(VessaEngine.GameObject.Find("Lost"), nil, "nothing was created for them")

-- Find: paths, direct children, self-inclusive depth-first search, scene lookups.
test.eq(pool:Find(root, "Child/Leaf"), leaf)
test.eq(pool:FindChild(root, "Child"), child)
test.eq(pool:FindChild(root, "Leaf"), 0, "FindChild looks at direct children only")
test.eq(pool:FindInChildByName(root, "Root", false), root, "the object itself counts")
test.eq(pool:FindInChildByName(root, "Leaf", false), leaf)
test.eq(pool:FindInSceneByRootName("Child/Leaf", "Root"), leaf)
test.eq(pool:FindInSceneByRootName("Root/Child", "NoSuchRoot"), child, "unknown root: whole scene")
test.eq(pool:FindInSceneByRootID("Leaf", child), leaf)
test.eq(pool:FindInSceneByRootID("Leaf", 0), 0, "root id 0 gives 0 at once")
test.eq(pool:Find(root, "Nope"), 0)

-- Clone by name: a template found by its name, cloned with its subtree and registered.
local item = pool:CreateGameObjectID("Item")
pool:CreateSceneGoByRootID("Gem", item)
local template = pool:FindInSceneByRootName("Item", "")
test.eq(template, item)
local clone = pool:CreateItemObjectID(template)
test.ok(clone ~= 0 and clone ~= item and pool:IsValid(clone))
test.eq(obj(clone).name, "Item(Clone)")
test.ok(pool:Find(clone, "Gem") ~= 0, "the subtree came along")

-- Move: world and local positions, scale.
pool:SetPosition(root, 10, 0, 0)
pool:SetLocalPosition(child, 0, 2, 0)
near3(pool:GetPostion(child), 10, 2, 0, "child world")
near3(pool:GetGameObjectPosition(child, false), 0, 2, 0, "child local")
pool:SetScale(leaf, 2, 3, 4)
near3(pool:GetGameObjectScale(leaf), 2, 3, 4, "scale")

-- Rotate: Euler, about the own up axis, quaternions, look-at, forward.
local a = pool:CreateGameObjectID("A")
pool:SetEulerRotation(a, 0, 90, 0)
near3(pool:GetGameObjectEulerAngles(a, true), 0, 90, 0, "euler")
pool:RotateUp(a, 90)
near3(pool:GetGameObjectEulerAngles(a, true), 0, 180, 0, "rotated about up")
pool:SetLocalRotation(a, 0, 0, 0, 1)
local q = pool:GetGameObjectRotation(a, false)
test.near(q.w, 1, 1e-6, "identity quaternion")
local target = pool:CreateGameObjectID("Target")
pool:SetPosition(target, 5, 0, 0)
pool:LookAt(a, target)
near3(pool:GetGameObjectEulerAngles(a, true), 0, 90, 0, "looks along +x")
pool:LookAt(a, 0, 0, -5)
near3(pool:GetGameObjectEulerAngles(a, true), 0, 180, 0, "looks along -z")
pool:SetForward(a, 0, 0, 0)
near3(pool:GetGameObjectEulerAngles(a, true), 0, 180, 0, "a zero forward is ignored")
pool:SetForward(a, 0, 0, 1)
near3(pool:GetGameObjectEulerAngles(a, true), 0, 0, 0, "forward along +z")
pool:BindPostion(a, target)
near3(pool:GetPostion(a), 5, 0, 0, "bound once to the target's position")

-- Parent: without reset the world pose stays; with reset the local pose is identity.
local p = pool:CreateGameObjectID("P")
pool:SetPosition(p, 0, 0, 100)
local kept = pool:CreateGameObjectID("Kept")
pool:SetPosition(kept, 1, 1, 1)
pool:SetParent(kept, p, false)
near3(pool:GetPostion(kept), 1, 1, 1, "world pose kept")
near3(pool:GetGameObjectPosition(kept, false), 1, 1, -99, "local changed")
local reset = pool:CreateGameObjectID("Reset")
pool:SetPosition(reset, 7, 7, 7)
pool:SetScale(reset, 3, 3, 3)
pool:SetParent(reset, p, true)
near3(pool:GetGameObjectPosition(reset, false), 0, 0, 0, "reset local position")
near3(pool:GetGameObjectScale(reset), 1, 1, 1, "reset local scale")
near3(pool:GetPostion(reset), 0, 0, 100, "at the parent")
test.eq(pool:GetSiblingIndex(reset), 1)
pool:SetAsFirstSibling(reset)
test.eq(pool:GetSiblingIndex(reset), 0)
pool:SetParent(reset, 123456, true)
test.eq(pool:GetSiblingIndex(reset), 0, "an unresolved parent changes nothing")

-- Layers by name and by index; the number of SetLayerMask is an index, not a mask.
pool:SetLayer(root, "UI", true)
test.eq(obj(root).layer, 5); test.eq(obj(child).layer, 5); test.eq(obj(leaf).layer, 5)
pool:SetLayer(root, "Water", false)
test.eq(obj(root).layer, 4); test.eq(obj(leaf).layer, 5, "allChild false leaves the children")
pool:SetLayer(root, "NoSuchLayer", true)
test.eq(obj(root).layer, 4, "an unknown layer name changes nothing")
pool:SetLayerMask(child, 5, false)
test.eq(obj(child).layer, 5, "layer 5, not the layers of mask 5")
pool:SetLayerMask(leaf, 1, false)
pool:SetLayerByParent(a, leaf, false)
test.eq(obj(a).layer, 1, "copied from any registered object")

-- Hide: exactly (-2^31, 0, 0), nothing else.
pool:SetLocalPosition(leaf, 3, 4, 5)
pool:Hide(leaf)
near3(pool:GetGameObjectPosition(leaf, false), -2147483648, 0, 0, "hidden")
test.ok(pool:GetIsActive(leaf), "hiding keeps it active")

-- Activity.
pool:SetActive(child, false)
test.eq(pool:GetIsActive(child), false)
test.eq(pool:GetIsActiveInHierarchy(leaf), false, "below an inactive parent")
test.eq(pool:FindInChildByName(root, "Leaf", false), 0, "inactive ones only when asked")
test.eq(pool:FindInChildByName(root, "Leaf", true), leaf)
pool:SetCheckActive(child, true)
test.eq(pool:GetIsActiveInHierarchy(leaf), true)
pool:SetName(leaf, "Renamed"); pool:SetTag(leaf, "Player")
test.eq(obj(leaf).name, "Renamed"); test.eq(obj(leaf).tag, "Player")

-- Destroy by id: the entry goes at once, the object at the end of the frame.
local held = obj(clone)
pool:DestroyGameObjectID(clone)
test.eq(pool:IsValid(clone), false, "entry removed at once")
test.ok(not IsNull(held), "the object lives until the end of the frame")
-- Destroyed by the engine: the id still resolves in this frame and reads as gone after it.
VessaEngine.Object.Destroy(obj(a))
test.ok(pool:IsValid(a), "destroy is deferred")
test.step()
test.ok(IsNull(held), "destroyed at the end of the frame")
test.eq(pool:IsValid(a), false, "gone after the end of the frame")
near3(pool:GetPostion(a), 0, 0, 0, "getters give their defaults")
test.eq(pool:GetGameObjectLazy(a), nil)

-- Bad ids: setters do nothing, getters give the documented defaults.
for _, bad in ipairs({0, 424242, a}) do
    pool:SetPosition(bad, 1, 2, 3); pool:SetActive(bad, false); pool:Hide(bad)
    test.eq(pool:GetIsActive(bad), false); test.eq(pool:GetSiblingIndex(bad), 0)
    near3(pool:GetGameObjectScale(bad), 0, 0, 0, "bad scale")
    test.near(pool:GetGameObjectRotation(bad, true).w, 1, 0, "bad rotation is identity")
    test.eq(pool:Find(bad, "x"), 0); test.eq(pool:CreateItemObjectID(bad), 0); test.eq(pool:AddChildByID(bad), 0)
end
