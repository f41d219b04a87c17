#include "game/app/boot/load_progress.h"

#include <algorithm>

namespace karvex::app {

void FakeDelayedLoadingProgress::Run(std::function<void()> finishedCallback) {
    _fakeProgressRoutine.Stop();
    _progress = 0;
    _finishedCallback = std::move(finishedCallback);
    _fakeProgressRoutine = _routineHost->StartRoutine(Fill());
}

void FakeDelayedLoadingProgress::Reset() {
    _progress = 0;
    _fakeProgressRoutine.Stop();
    _finishedCallback = nullptr;
}

Routine FakeDelayedLoadingProgress::Fill() {
    constexpr float Step = 0.03F;
    for (float elapsed = 0; elapsed < _duration;) {
        elapsed += Step;
        _progress = std::min(elapsed / _duration, 1.0F);
        co_await Seconds(Step);
    }
    _progress = 1;
    // Called from a copy: a callback that starts the source again replaces the one that is running.
    if (const auto finished = _finishedCallback) finished();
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
