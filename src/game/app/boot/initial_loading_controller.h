#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/app/boot/load_progress.h"
#include "game/app/boot/loading_view_controller.h"

namespace karvex::app {

/// Shows the start-up loading screen, whose bar is the average of the tasks and of a source that fills by itself.
class InitialLoadingController {
public:
    explicit InitialLoadingController(Component& routineHost);

    void Initialize(int stepAmount);
    void SetStepState(int stepIndex, ui::StepView::State state);
    void AddTask(const std::vector<std::string>& keys);
    void SetTaskDone(const std::string& key);
    /// Leaves the full bar up for a moment, then closes the screen.
    void FinishLoading(std::function<void()> completionCallback = {});
    void DismissLoading();

private:
    // The names of the two sources in the bar's map.
    static constexpr const char* initialFakeProgressKey = "initial:fake_progress";
    static constexpr const char* endFakeDelayKey = "initial:fake_delay";
    static constexpr float fakeProgressDuration = 2.5F;
    static constexpr float fakeAdditionalDelay = 1;

    // The view controller comes after the two sources in C++, where members are made in the order they are declared:
    // its map is built over the initial source, which must exist by then.
    std::shared_ptr<FakeDelayedLoadingProgress> _initialFakeProgress;
    FakeDelayedLoadingProgress _endFakeDelay;
    LoadingViewController _loadingController;
};

}  // namespace karvex::app
