#include "game/app/boot/load_progress.h"

#include <algorithm>

namespace karvex::app {

void FakeDelayedLoadingProgress::Run(std::function<void()> finishedCallback) {
    Reset();
    _fakeProgressRoutine = _routineHost->StartRoutine(Fill(std::move(finishedCallback)));
}

void FakeDelayedLoadingProgress::Reset() {
    _fakeProgressRoutine.Stop();
    _progress = 0;
}

Routine FakeDelayedLoadingProgress::Fill(std::function<void()> finishedCallback) {
    constexpr float Step = 0.03F;
    for (float elapsed = 0; elapsed < _duration;) {
        elapsed += Step;
        _progress = std::min(elapsed / _duration, 1.0F);
        co_await Seconds(Step);
    }
    _progress = 1;
    if (finishedCallback) finishedCallback();
}

void LoadProgressMap::AddOrUpdateLoadProgress(const LoadProgresses& loads) {
    // A source that is not there adds nothing, as a list that is not there does.
    for (const auto& source : loads) {
        if (source) _loadings[source->LoadName()] = source;
    }
}

const std::string& LoadProgressMap::LoadName() const {
    static const std::string name = "LoadProgressMap";
    return name;
}

float LoadProgressMap::LoadProgress() const {
    float sum = 0;
    for (const auto& [name, source] : _loadings) sum += source->LoadProgress();
    return _loadings.empty() ? 0 : sum / static_cast<float>(_loadings.size());
}

}  // namespace karvex::app
