-- The three beat tables and the entries the beat looper calls with them: UpdateBeat each frame (with
-- the scaled and unscaled time step), LateUpdateBeat after the frame's updates, FixedUpdateBeat each
-- fixed step (with the fixed step). Scripts listen with UpdateBeat:Add(fn [, obj]).
UpdateBeat = Event.New("UpdateBeat")
LateUpdateBeat = Event.New("LateUpdateBeat")
FixedUpdateBeat = Event.New("FixedUpdateBeat")

function BeatUpdate(beat, deltaTime, unscaledDeltaTime)
    beat(deltaTime, unscaledDeltaTime)
end

function BeatLateUpdate(beat)
    beat()
end

function BeatFixedUpdate(beat, fixedDeltaTime)
    beat(fixedDeltaTime)
end
