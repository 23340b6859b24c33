-- The quality control as scripts reach it: Game.Plugin.NcEffectQualityControl with its static level
-- and switch, each component's own level and variants, and UpdateAll over the enabled components.
local QC = Game.Plugin.NcEffectQualityControl
local function make(quality)
  local go = VessaEngine.GameObject.New("fx")
  local lo, hi = VessaEngine.GameObject.New("min"), VessaEngine.GameObject.New("max")
  local q = go:AddComponent("NcEffectQualityControl")
  q.minEffect = lo
  q.maxEffect = hi
  q.quality = quality
  q:UpdateQuality()
  return q
end

test.eq(QC.defaultQuality, 2)
test.eq(QC.isControlAll, false)
local a = make(1)
test.eq(a.useSelfQuality, false, "reset at creation")
test.eq(a.minEffect.activeSelf, false)
test.eq(a.maxEffect.activeSelf, true)
local b = make(2)
b.useSelfQuality = true

QC.isControlAll = true
QC.defaultQuality = 0
QC.UpdateAll()
test.eq(a.quality, 0)
test.eq(a.maxEffect.activeSelf, false)
test.eq(b.quality, 2, "keeps its own level")
test.eq(b.minEffect.activeSelf, true)

-- A component enabled later takes the static level when it is enabled.
local c = VessaEngine.GameObject.New("late")
c:SetActive(false)
local qc = c:AddComponent("NcEffectQualityControl")
qc.maxEffect = VessaEngine.GameObject.New("max2")
c:SetActive(true)
test.eq(qc.quality, 0)
test.eq(qc.maxEffect.activeSelf, false)
test.step()

QC.isControlAll = false
QC.defaultQuality = 2
