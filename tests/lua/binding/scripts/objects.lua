-- Engine objects from a script: creation, properties, value types, destruction across frames.
local scene = require "_scene"  -- modules come from the script's own folder
local go = scene.crate()
test.eq(go.name, "Crate")
test.ok(go.transform.position == Vector3.New(1, 2, 3), "position round trip")
test.near(go.transform.position.magnitude, math.sqrt(14), 1e-5)

local child = VessaEngine.GameObject.New("Lid")
child.transform:SetParent(go.transform)
test.ok(rawequal(go.transform:GetChild(0), child.transform), "same userdata for the same child")
test.eq(go.transform.childCount, 1)

VessaEngine.Object.Destroy(go)
test.eq(go.name, "Crate", "still alive until the end of the frame")
test.step()
test.ok(IsNull(go) and IsNull(child), "destroyed with its children")
test.raises(function() return go.name end, "has been destroyed")
test.eq(VessaEngine.GameObject.Find("Crate"), nil)
