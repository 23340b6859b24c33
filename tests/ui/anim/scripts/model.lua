-- A model from the test bundle plays named clips: Play, CrossFade, IsPlaying, GetStatePlayingTime,
-- the end of a once clip, the refused clips reaching the script as errors, and both spellings of
-- the cross-fade calls.
local hero = bundle:LoadAsset("models/Hero"):Instantiate()
local anim = hero:GetComponent("SimpleAnimation")
local arm = hero.transform:Find("Arm")
test.ok(anim ~= nil, "the template's clip player")
test.eq(anim.intCullingMode, 0, "the template's culling mode reached the animator")
test.eq(anim.playAutomatically, false)

local idle, walk, attack = bundle:LoadAsset("idle"), bundle:LoadAsset("walk"), bundle:LoadAsset("attack")
test.eq(tostring(idle), "idle (VessaEngine.AnimationClip)")
test.eq(idle.isLooping, true)
test.eq(attack.wrapMode, VessaEngine.WrapMode.Once)
test.near(attack.length, 0.5)
anim:AddClip(idle, "idle")
anim:AddClip(walk, "walk")
anim:AddState("attack", attack)
test.eq(anim:GetClipCount(), 3)
test.eq(table.concat(anim:GetStatesNamesArray(), ","), "idle,walk,attack")

-- Play: a state by name, from a time; a missing name gives false and is logged.
test.eq(anim:Play("idle"), true)
test.eq(anim:Play("run"), false)
test.ok(test.logged("Cannot play state with name run because there is no state with that name"))
test.eq(anim:Play(), false, "Play() always gives false")
test.ok(anim:IsPlaying("idle"))
test.ok(anim.isPlaying)
test.frames(5, 0.125)
test.near(anim:GetStatePlayingTime("idle"), 0.5, 1e-5)
test.near(arm.localPosition.y, 0.5, 1e-4, "the idle curve poses the arm")
test.eq(anim:GetStatePlayingTime("walk"), -1)

-- CrossFade over 0.25 s: both play while it runs, then only walk.
anim:CrossFade("walk", 0.25)
test.step(0.125)
test.ok(anim:IsPlaying("idle") and anim:IsPlaying("walk"))
test.near(anim:GetState("walk").weight, 0.5, 1e-5)
test.step(0.125)
test.ok(not anim:IsPlaying("idle"))
test.ok(anim:IsPlaying("walk"))
test.eq(anim:GetStatePlayingTime("idle"), -1)
test.ok(anim:GetStateIsLoop("walk"))

-- A once clip: IsPlayTimeEnd at its end, then nothing plays; the next play restarts.
anim:Play("attack")
test.eq(anim:IsPlayTimeEnd("attack"), false)
test.frames(6, 0.125)
test.ok(not anim:IsPlaying("attack"))
test.ok(anim:IsPlayTimeEnd("attack"))
test.ok(not anim.isPlaying)
anim:PlayQueued("attack", 2)
test.step(0.125)
test.ok(anim:IsPlaying("attack"), "a play-now copy plays")

-- State views.
local st = anim:GetState("walk")
test.eq(st.name, "walk")
test.near(st.length, 0.5)
st.normalizedTime = 0.5
test.near(st.time, 0.25)
test.eq(anim:GetState("nope"), nil)
test.raises(function() st.weight = -1 end, "Weights cannot be negative")
local info = anim:GetStateInfo("walk")
test.eq(info.stateName, "walk")
test.eq(info.isClone, false)

-- Refused clips reach the script as errors; the states stay as they were.
attack.legacy = true
test.raises(function() anim:AddClip(attack, "attack2") end,
    "Legacy clip attack cannot be used in this component. Set .legacy property to false before using this clip")
test.raises(function() anim:RemoveClip(nil) end, "clip")
test.raises(function() anim.clip = attack end, "Legacy clip attack")
test.eq(anim:GetClipCount(), 4, "three states and the playing queued copy")
anim:RemoveState("walk")
test.eq(anim:GetClipCount(), 3)
test.raises(function() return st.time end, "This StateHandle is not valid")

-- Both spellings, each where it belongs.
test.ok(SimpleAnimation.CrossFade and SimpleAnimation.CrossFadeQueued)
test.eq(SimpleAnimation.Crossfade, nil)
test.ok(SimpleAnimationPlayable.Crossfade and SimpleAnimationPlayable.CrossfadeQueued)
test.eq(SimpleAnimationPlayable.CrossFade, nil)
test.eq(SimpleAnimation.kDefaultStateName, "Default")
