-- The interaction helpers and tween components as scripts reach them: SortingOrder's properties
-- and operations, UIButtonScale's fields, and a TweenPosition started with Play.
local root = VessaEngine.GameObject.New("root")
local leaf = VessaEngine.GameObject.New("leaf")
leaf.transform:SetParent(root.transform, false)
local r = root:AddComponent("SortingOrder")
local l = leaf:AddComponent("SortingOrder")
r.SetOrderInLayer = 5
l.SetOrderInLayer = 2
test.eq(l.GetOrderInLayer, 2)
test.eq(l.realOrderInLayer, 7, "own 2 plus the parent's 5")
test.eq(leaf:GetComponent("Canvas").sortingOrder, 7)
l.bUseDirectOrder = true
l:TriggerSortingOrder()
test.eq(l.realOrderInLayer, 2)
l.bUseDirectOrder = false
r.isBlockParent = true
test.eq(r.isBlockParent, true)
r.SetOrderInLayer = 4
r:NotifyChildrens()
test.eq(l.realOrderInLayer, 6)
test.eq(l.GetIsUI, true)
test.eq(l.bCanvasOverride, true)
l.bCheckComponent = true
l.SetIsUI = false
test.eq(l.GetIsUI, false)
test.step()
test.eq(leaf:GetComponent("Canvas"), nil, "the canvas went with the mode")
test.eq(leaf:GetComponent("SortingGroup") ~= nil, true, "a sorting group took the order")
l.soringLayerId = 0
test.eq(l.soringLayerId, 0)
l:RemoveSortingOrder(true)
test.step()
test.eq(leaf:GetComponent("SortingOrder"), nil)

local button = VessaEngine.GameObject.New("button")
local scale = button:AddComponent("UIButtonScale")
test.eq(scale.tweenTarget, button.transform)
test.near(scale.pressDown.x, 0.85, 1e-6)
test.near(scale.pressUp.y, 1.1, 1e-6)
test.near(scale.duration, 0.15, 1e-6)
test.eq(scale.scaleMultipy, false)
test.eq(scale.originScale, Vector3.New(1, 1, 1))
scale.pressDown = Vector3.New(0.5, 0.5, 0.5)
scale.scaleMultipy = true
scale.duration = 0.2
scale.originScale = Vector3.New(2, 2, 2)
test.eq(scale.pressDown, Vector3.New(0.5, 0.5, 0.5))
test.eq(scale.originScale, Vector3.New(2, 2, 2))
test.near(scale.duration, 0.2, 1e-6)

local mover = VessaEngine.GameObject.New("mover")
local tween = mover:AddComponent("TweenPosition")
tween.to = Vector3.New(10, 0, 0)
tween.duration = 0.5
tween.tweenOnStart = false
local ended = 0
tween.onTweenEnd = function() ended = ended + 1 end
test.eq(tween.intTweenStyle, TweenStyle.Once)
test.eq(TweenStyle.PingPhone, 3)
test.eq(TweenBezier.Method.Cube, 2)
test.step(0.1)
test.eq(tween.enabled, false, "waits for Play")
tween:Play()
test.eq(tween.enabled, true)
test.step(0.25)
test.near(mover.transform.localPosition.x, 5, 1e-4)
test.step(0.25)
test.near(mover.transform.localPosition.x, 10, 1e-4)
test.eq(ended, 1)
test.eq(tween.enabled, false, "a Once pass disables itself")
tween:ResetToBeginning()
test.near(mover.transform.localPosition.x, 0, 1e-6)
