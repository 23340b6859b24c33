#include "engine/video/FullScreenMovie.h"

#include "engine/time/Time.h"

namespace vessa {

namespace {
std::vector<FullScreenMovie::Playback>& Record() {
    static std::vector<FullScreenMovie::Playback> record;
    return record;
}
}  // namespace

bool FullScreenMovie::Play(const std::string& path, const Color& background,
                           FullScreenMovieControlMode controlMode, FullScreenMovieScalingMode scalingMode) {
    Record().push_back({path, background, controlMode, scalingMode, Time::frameCount()});
    return true;
}

const std::vector<FullScreenMovie::Playback>& FullScreenMovie::playbacks() {
    return Record();
}

void FullScreenMovie::ClearRecord() {
    Record().clear();
}

}  // namespace vessa
