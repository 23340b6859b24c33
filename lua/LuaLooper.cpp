#include "lua/LuaLooper.h"

#include "engine/log/Debug.h"
#include "engine/log/Logger.h"
#include "engine/time/Time.h"
#include "lua/State.h"
#include "lua/StateToken.h"

namespace lua {

void LuaLooper::SetState(State* state) {
    token_ = state ? state->token() : nullptr;
}

LuaLooper* LuaLooper::AddTo(vessa::GameObject* go, State* state) {
    if (!go) return nullptr;
    auto* looper = go->AddComponent<LuaLooper>();
    if (looper) looper->SetState(state);
    return looper;
}

void LuaLooper::RemoveLooper(vessa::GameObject* go) {
    if (!go) return;
    if (auto* looper = go->GetComponent<LuaLooper>()) {
        looper->StopAllCoroutines();
        looper->running_ = false;  // no beat between now and the deferred destroy
        vessa::Object::Destroy(looper);
    }
}

State* LuaLooper::Live() const {
    return token_ && token_->alive() ? token_->state() : nullptr;
}

void LuaLooper::Stop(const char* why) {
    vessa::Debug::LogError(std::string("LuaLooper: ") + why + "; the looper removes itself");
    running_ = false;
    vessa::Object::Destroy(this);
}

void LuaLooper::Start() {
    State* s = Live();
    if (!s) return Stop("no live Lua state");
    update_ = s->GetTable("UpdateBeat");
    lateUpdate_ = s->GetTable("LateUpdateBeat");
    fixedUpdate_ = s->GetTable("FixedUpdateBeat");
    if (!update_ || !lateUpdate_ || !fixedUpdate_) return Stop("a beat table is missing");
    if (!s->updateEntry() || !s->lateUpdateEntry() || !s->fixedUpdateEntry()) {
        return Stop("the beat entries are missing (the Lua state was not started)");
    }
    running_ = true;
}

template <class... A>
void LuaLooper::CallEntry(const FunctionHandle& entry, const TableHandle& beat, const A&... args) {
    try {
        entry.Call(beat, args...);
    } catch (const Exception& e) {
        vessa::Logger::Write(vessa::LogType::Exception, e.message(), e.traceback());
    } catch (const std::exception& e) {
        vessa::Debug::LogException(e, "LuaLooper");
    }
}

void LuaLooper::Update() {
    State* s = running_ ? Live() : nullptr;
    if (!s) return;
    CallEntry(s->updateEntry(), update_, vessa::Time::deltaTime(), vessa::Time::unscaledDeltaTime());
    if ((s = Live())) s->ReleasePendingRefs();
}

void LuaLooper::LateUpdate() {
    State* s = running_ ? Live() : nullptr;
    if (!s) return;
    CallEntry(s->lateUpdateEntry(), lateUpdate_);
    if ((s = Live())) s->StepCollect();
}

void LuaLooper::FixedUpdate() {
    State* s = running_ ? Live() : nullptr;
    if (!s) return;
    CallEntry(s->fixedUpdateEntry(), fixedUpdate_, vessa::Time::fixedDeltaTime());
}

void LuaLooper::OnDestroy() {
    running_ = false;
    update_.Dispose();
    lateUpdate_.Dispose();
    fixedUpdate_.Dispose();
}

}  // namespace lua
