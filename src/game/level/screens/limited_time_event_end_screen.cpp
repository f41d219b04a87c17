#include "game/level/screens/limited_time_event_end_screen.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/campaign/model/level_kinds.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"

namespace karvex::level {

KARVEX_COMPONENT(LimitedTimeEventEndScreen);

namespace {

std::string Progress(double value, double target) {
    return Format(App::GetCurrentCulture(), "{0:N0} / {1:N0}", value, target);
}

}  // namespace

void LimitedTimeEventEndScreen::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_labelHeadshotsValue", _labelHeadshotsValue);
    fields.Required("_labelTotalRewardsValue", _labelTotalRewardsValue);
    fields.Required("_progressNextReward", _progressNextReward);
    fields.Required("_labelProgressNextReward", _labelProgressNextReward);
    fields("_labelAnimationTime", _labelAnimationTime);
    fields("_waitBetweenAnimations", _waitBetweenAnimations);
    fields.Method("OnNext", &LimitedTimeEventEndScreen::OnNext);
}

void LimitedTimeEventEndScreen::Setup(int pastRewardScore, int currentScore, int endScore) {
    _pastScore = static_cast<float>(pastRewardScore);
    _currentScore = static_cast<float>(currentScore);
    _endScore = static_cast<float>(endScore);
    home::TopBarView::SetLocked(false);
}

float LimitedTimeEventEndScreen::Fill(float value) const {
    // A stage without wins to reach counts as full, rather than dividing by nothing.
    if (_endScore <= 0) return 1;
    return value / _endScore;
}

void LimitedTimeEventEndScreen::ShowProgress(double value, float fill) {
    _labelProgressNextReward->SetText(Progress(value, _endScore));
    _progressNextReward->SetFillAmount(fill);
}

void LimitedTimeEventEndScreen::OnLateEnable() {
    // A window shown again before its count finished starts the count over rather than running two side by side.
    StopAllRoutines();
    StartRoutine(WinAnimation());
}

Routine LimitedTimeEventEndScreen::WinAnimation() {
    const float length = _labelAnimationTime;
    const float wait = _waitBetweenAnimations;
    _labelHeadshotsValue->SetNonAnimatedValue(0);
    _labelTotalRewardsValue->SetNonAnimatedValue(0);
    ShowProgress(_pastScore, Fill(_pastScore));
    co_await Seconds(wait);
    // The window may be shown away from a mission (on its own, in a scene of the screens); it then counts no reward.
    const Ref<LevelController> level = LevelController::Instance();
    const std::int64_t reward = level ? level->HeadshotsReward() : 0;
    _labelHeadshotsValue->SetValue(reward, length, 0, false);
    co_await Seconds(wait + length);
    StartRoutine(BarAnimation());
    co_await Seconds(wait + length);
    _labelTotalRewardsValue->SetValue(reward, length, 0, false);
}

Routine LimitedTimeEventEndScreen::BarAnimation() {
    const float length = _labelAnimationTime;
    float t = 0;
    while (t < length) {
        const float value = _pastScore + (_currentScore - _pastScore) * std::clamp(t / length, 0.0F, 1.0F);
        ShowProgress(RoundToInt(value), Fill(value));
        t += Time::DeltaTime();
        co_await NextFrame();
    }
    ShowProgress(_currentScore, Fill(_currentScore));
}

LimitedTimeEventOverScreenViewController::LimitedTimeEventOverScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::LimitedTimeEventOver, input, Fade::None),
      _limitedEventEndView(input.WindowRepository()->GetPreloaded<LimitedTimeEventEndScreen>()) {
    // Its store button would open the pack store over the level.
    _topbarViewController->ToggleAllButtonsOff();
    // The end screen's window comes first, before the top bar's, which the side-bar base has added.
    const std::vector<Ref<ui::WindowView>> added = Windows();
    for (const Ref<ui::WindowView>& window : added) RemoveWindowView(window);
    AddWindowView(_limitedEventEndView);
    for (const Ref<ui::WindowView>& window : added) AddWindowView(window);
}

void LimitedTimeEventOverScreenViewController::OnPresent() {
    // The event can end while its last level is played; with no event or stage left (or a stage whose level is not
    // in the campaign) the bar shows no wins of none, full, rather than reading a stage that is not there.
    challenges::TimeLimitedSubEventData* stage = nullptr;
    if (const Ref<challenges::TimeLimitedEventData> event = App::TimeLimitedEventInteractor().CurrentEvent()) {
        stage = event->CurrentSubEvent();
    }
    if (!stage || !stage->LevelData()) {
        _limitedEventEndView->Setup(0, 0, 0);
    } else {
        const int currentScore = stage->LevelData()->NumberOfWins();
        _limitedEventEndView->Setup(currentScore - 1, currentScore, stage->WinsToComplete);
    }
    SideBarScreenViewController::OnPresent();
}

}  // namespace karvex::level
