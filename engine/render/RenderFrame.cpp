#include "engine/render/RenderFrame.h"

#include <climits>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/input/FrameHooks.h"
#include "engine/render/DrawLog.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticBatchingUtility.h"

namespace vessa {

namespace {
FrameHooks& Hooks() {
    static FrameHooks hooks(
        [](Player& p) {
            p.AddHook(
                PlayerPhase::Messages, [] { DrawLog::Clear(); }, INT_MIN);
            p.AddHook(
                PlayerPhase::FrameEnd, [] { RenderFrame::ReportTemporaries(); }, INT_MAX);
        },
        [] {
            DrawLog::Clear();
            RenderErrors::Clear();
            RenderErrors::set_strict(false);
            GlobalShaderState::ResetForTests();
            RenderLedger::ResetForTests();
            RenderTexture::set_screenContent(nullptr);
            RenderFrame::ForgetTemporaries();
            DrawQueue::Clear();
            RenderSettings::ResetForTests();
            QualitySettings::ResetForTests();
            StaticBatchingUtility::ResetForTests();
        });
    return hooks;
}
}  // namespace

bool RenderFrame::Ensure() {
    return Hooks().Ensure();
}

}  // namespace vessa
