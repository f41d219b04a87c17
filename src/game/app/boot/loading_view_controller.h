#pragma once

#include <memory>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/layout/widget_helpers.h"
#include "game/app/boot/load_progress.h"

namespace karvex::app {

class LoadingView;

/// Shows the loading screen, whose bar follows a map of sources.
class LoadingViewController {
public:
    explicit LoadingViewController(const LoadProgresses& loads = {});

    /// Shows the view with that many step indicators, unless it is up already.
    void ShowView(int stepAmount);
    void InitializeLoading(int stepAmount) { ShowView(stepAmount); }
    void SetStepState(int stepIndex, ui::StepView::State state);
    void AddOrUpdateLoading(const LoadProgresses& loads);
    void Dismiss();

    /// Raised after each dismissal.
    static Signal<>& Dismissed();
    /// True from the start of the program until the first dismissal.
    static bool IsShowing();

private:
    /// The shipped template.
    static constexpr const char* loadingScreenTemplateName = "LoadingView";

    std::shared_ptr<LoadProgressMap> _loadingProgressMap;
    Ref<LoadingView> _view;
};

}  // namespace karvex::app
