#pragma once

#include "base/ref.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "framework/ui/windows/window_view.h"
#include "game/level/screens/level_screen.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex
namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex::level {

/// The end of a won mission of a time-limited event: the headshot reward and the total counting up, and the stage's
/// bar moving by this win.
class LimitedTimeEventEndScreen : public ui::WindowView {
public:
    Signal<> Next;

    void Describe(Fields& fields) override;

    void Setup(int pastRewardScore, int currentScore, int endScore);
    void OnNext() { Next(); }

private:
    /// The bar's share; an empty stage shows a full bar.
    float Fill(float value) const;
    void OnLateEnable() override;
    Routine WinAnimation();
    Routine BarAnimation();
    void ShowProgress(double value, float fill);

    Ref<ui::AnimatedNumericalText> _labelHeadshotsValue;
    Ref<ui::AnimatedNumericalText> _labelTotalRewardsValue;
    Ref<Image> _progressNextReward;
    Ref<Label> _labelProgressNextReward;
    float _labelAnimationTime = 0.8F;
    float _waitBetweenAnimations = 0.3F;

    float _endScore = 0;
    float _currentScore = 0;
    float _pastScore = 0;
};

/// Screen 26, in place of the won screen after a mission of a time-limited event. Its base, that of every mission
/// screen beside the narrowed scene, makes the in-game top bar controller of the current game mode and adds it.
class LimitedTimeEventOverScreenViewController : public SideBarScreenViewController {
public:
    explicit LimitedTimeEventOverScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;

private:
    Ref<LimitedTimeEventEndScreen> _limitedEventEndView;
};

}  // namespace karvex::level
