-- A helper module for the runner's scripts (not run itself: its name starts with "_").
local scene = {}

function scene.crate(name)
    local go = VessaEngine.GameObject.New(name or "Crate")
    go.transform.position = Vector3.New(1, 2, 3)
    return go
end

return scene
