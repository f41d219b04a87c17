#include "game/level/screens/tournament_end_screen.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "engine/math/quaternion.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/app_state.h"
#include "game/app/holdings.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/compliance/blood_disabler.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/store/multipliers.h"

namespace karvex::level {

KARVEX_COMPONENT(TournamentEndScreen);

using localization::Localization;

namespace {

std::string Grouped(double value) {
    return Format(App::GetCurrentCulture(), "{0:N0}", value);
}

}  // namespace

void TournamentEndScreen::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_labelRank", _labelRank);
    fields.Required("_labelNextRewardCoins", _labelNextRewardCoins);
    fields.Required("_labelNextRewardDiamonds", _labelNextRewardDiamonds);
    fields.Required("_progressNextReward", _progressNextReward);
    fields.Required("_labelProgressNextReward", _labelProgressNextReward);
    fields.Required("_labelCoinsEarned", _labelCoinsEarned);
    fields.Required("_loadingProgress", _loadingProgress);
    fields.Required("_buttonNext", _buttonNext);
    fields.Required("_labelMissionTitle", _labelMissionTitle);
    fields.Required("_spriteScoredCoins", _spriteScoredCoins);
    fields("_coinInstance", _coinInstance);
    fields.Required("_flash", _flash);
    fields.Required("_bloodyScreen", _bloodyScreen);
    fields("_missionFinishedKey", _missionFinishedKey);
    fields("_timeUpKey", _timeUpKey);
    fields("_hiddenOnLiveEvent", _hiddenOnLiveEvent);
    fields.Required("_labelCoinsEarnedText", _labelCoinsEarnedText);
    fields("_onPlayerWon", _onPlayerWon);
    fields("_onPlayerLost", _onPlayerLost);
    fields.Method("OnNext", &TournamentEndScreen::OnNext);
}

void TournamentEndScreen::SetPopups(Ref<challenges::TournamentRewardView> rewardView,
                                    Ref<menus::DialogPopup> dialogPopup) {
    _rewardView = std::move(rewardView);
    _dialogPopup = std::move(dialogPopup);
}

void TournamentEndScreen::ShowLoading(bool show) {
    _loadingProgress->SetActive(show);
    _buttonNext->SetInteractable(!show);
    if (const Ref<Label> label = _buttonNext->GetComponentInChildren<Label>()) label->SetAlpha(show ? 0 : 1);
}

void TournamentEndScreen::Setup(int rank, std::int64_t nextRewardCoins, std::int64_t nextRewardDiamonds,
                                int pastRewardScore, int currentScore, int nextRewardScore, std::int64_t coinsEarned,
                                bool won) {
    if (won) {
        _onPlayerWon.PerformAction(GetSceneObject());
        _bloodyScreen->SetActive(false);
    } else {
        _onPlayerLost.PerformAction(GetSceneObject());
        // A game made without the compliance holdings (the tools and some tests) shows the overlay, as in a country
        // with no restriction.
        const auto* blood = app::Holdings::Find<compliance::BloodDisabler>();
        _bloodyScreen->SetActive(!(blood && blood->ShouldDisable()));
    }
    // A position of 0 or less is none: before the week's first report the ranking holds no entry for the player.
    // The rank line is then hidden rather than read "0", as the ranking's own rows leave such a rank blank.
    const bool ranked = rank > 0;
    _labelRank->SetText(ranked ? Grouped(rank) : std::string());
    if (const Ref<Transform> line = _labelRank->GetTransform().Parent()) line->GetSceneObject().SetActive(ranked);
    _labelNextRewardCoins->SetText(Grouped(static_cast<double>(nextRewardCoins)));
    _labelNextRewardDiamonds->SetText(
        Grouped(static_cast<double>(App::UiHardCurrencyMultiplier().GetDisplayValue(nextRewardDiamonds))));

    const std::int64_t before = static_cast<std::int64_t>(currentScore) - coinsEarned;
    const float span = static_cast<float>(nextRewardScore - pastRewardScore);
    if (span > 0) {
        const float fill = static_cast<float>(before - pastRewardScore) / span;
        // A score that stood below the last reward (a milestone bought back) or already past the next one would put
        // the bar outside its 0-1 fill; it starts at its edge instead.
        _progressNextReward->SetFillAmount(std::clamp(fill, 0.0F, 1.0F));
        _percentToAdd = static_cast<float>(currentScore - pastRewardScore) / span - _progressNextReward->FillAmount();
    } else {
        // Past the last milestone there is nothing left to fill toward.
        _progressNextReward->SetFillAmount(1);
        _percentToAdd = 0;
    }
    ShowProgressText(static_cast<double>(before), nextRewardScore);

    _animationTime = 2;
    _animationsDelay = 0.5F;
    _currentAnimationTime = 0;
    _currentScore = static_cast<float>(before);
    _pointsToAdd = static_cast<float>(coinsEarned);
    _startLoop = Time::RealtimeSinceStartup();
    _labelCoinsEarned->SetText(Grouped(static_cast<double>(coinsEarned)));
    _nextRewardScore = static_cast<float>(nextRewardScore);

    // Without the tournament's running controller (the level already torn down) no time is left.
    const Ref<challenges::TournamentInGameController> controller = challenges::TournamentInGameController::Instance();
    if (controller && controller->TimeLeft() > 0) {
        SetNormalFinish();
    } else {
        SetTimeUp();
    }

    // A game made without the tournament manager (the tools and some tests) counts as the weekly tournament.
    const auto* manager = app::Holdings::Find<challenges::TournamentManager>();
    if (manager && manager->IsLiveEvent()) {
        _labelCoinsEarnedText->SetText(ToUpper(Localization::Get(localizationKeyPoints)));
        DisableObjectsForZivazAruLiveEvent();
    } else {
        ShowAnimation();
        _labelCoinsEarnedText->SetText(ToUpper(Localization::Get(localizationKeySkullsCoins)));
    }
}

void TournamentEndScreen::ShowProgressText(double value, double target) {
    // With no next reward the caller passes 0 as its score: the label then shows the score alone, not "N / 0".
    if (target <= 0) {
        _labelProgressNextReward->SetText(Grouped(value));
    } else {
        _labelProgressNextReward->SetText(Grouped(value) + " / " + Grouped(target));
    }
}

void TournamentEndScreen::ShowAnimation() {
    StartRoutine(AnimateCoins());
    StartRoutine(AnimateRewardScore());
    StartRoutine(AnimateProgress());
    StartRoutine(UpdateTimer());
}

void TournamentEndScreen::SetTimeUp() {
    _labelMissionTitle->SetText(Localization::Get(_timeUpKey));
}

void TournamentEndScreen::SetNormalFinish() {
    _labelMissionTitle->SetText(Localization::Get(_missionFinishedKey));
}

void TournamentEndScreen::DisableObjectsForZivazAruLiveEvent() {
    // An entry of the designer's list left empty in the layout is skipped.
    for (const Ref<SceneObject>& object : _hiddenOnLiveEvent) {
        if (object) object->SetActive(false);
    }
}

bool TournamentEndScreen::RewardViewVisible() const {
    return _rewardView && _rewardView->GetSceneObject().ActiveInHierarchy();
}

Routine TournamentEndScreen::UpdateTimer() {
    co_await While([this] { return RewardViewVisible(); });
    while (_currentAnimationTime < _animationTime) {
        _currentAnimationTime = Time::RealtimeSinceStartup() - _startLoop;
        co_await NextFrame();
    }
}

Routine TournamentEndScreen::AnimateCoins() {
    if (_pointsToAdd <= 0) co_return;
    co_await Until([this] { return _currentAnimationTime >= _animationsDelay; });
    co_await While([this] { return RewardViewVisible(); });
    float start = Time::RealtimeSinceStartup();
    while (_currentAnimationTime < _animationTime) {
        if (Time::RealtimeSinceStartup() - start > 1.0F / 3 && _coinInstance) {
            const Ref<challenges::SkullCoin> coin = Instantiate(_coinInstance, _spriteScoredCoins->GetTransform());
            core::KarvexUtils::ResetLocal(coin->GetSceneObject().GetTransform());
            coin->SetTarget(Ref<SceneObject>(&_progressNextReward->GetSceneObject()));
            start = Time::RealtimeSinceStartup();
        }
        co_await NextFrame();
    }
}

Routine TournamentEndScreen::AnimateRewardScore() {
    co_await Until([this] { return _currentAnimationTime >= _animationsDelay; });
    const float duration = _animationTime + _animationsDelay;
    // The pulse is the label's own scale tween; a label made without one counts without it.
    const Ref<TweenScale> pulse = _labelProgressNextReward->GetComponent<TweenScale>();
    if (pulse) {
        pulse->PlayForward();
        pulse->SetEnabled(true);
    }
    while (_currentAnimationTime < _animationTime) {
        const float value = _currentScore + _pointsToAdd * std::clamp(_currentAnimationTime / duration, 0.0F, 1.0F);
        ShowProgressText(value, _nextRewardScore);
        co_await NextFrame();
    }
    ShowProgressText(_currentScore + _pointsToAdd, _nextRewardScore);
    if (pulse) pulse->SetEnabled(false);
    // The pulse is stopped wherever it was: both labels go back to their own size, so that the count's last value
    // stays inside the panel.
    _labelProgressNextReward->GetSceneObject().GetTransform().SetLocalScale(Vector3(1, 1, 1));
    _labelRank->GetSceneObject().GetTransform().SetLocalScale(Vector3(1, 1, 1));
}

Routine TournamentEndScreen::AnimateProgress() {
    co_await Until([this] { return _currentAnimationTime >= _animationsDelay; });
    _currentFillAmount = _progressNextReward->FillAmount();
    const float duration = _animationTime + _animationsDelay;
    while (_currentAnimationTime < _animationTime) {
        _progressNextReward->SetFillAmount(_currentFillAmount +
                                           _percentToAdd * std::clamp(_currentAnimationTime / duration, 0.0F, 1.0F));
        co_await NextFrame();
    }
    _progressNextReward->SetFillAmount(_currentFillAmount + _percentToAdd);
}

void TournamentEndScreen::OnWillShow() {
    WindowView::OnWillShow();
    challenges::SkullCoin::OnDestroyCoin().Subscribe(this, &TournamentEndScreen::OnCoinDestroyed);
}

void TournamentEndScreen::OnDisable() {
    challenges::SkullCoin::OnDestroyCoin().UnsubscribeAll(this);
    WindowView::OnDisable();
}

void TournamentEndScreen::OnCoinDestroyed(const Vector3& destroyedPos) {
    SceneObject& effect = _flash->GetSceneObject();
    effect.GetTransform().SetPosition(destroyedPos);
    effect.SetActive(true);
    _flash->ResetToBeginning();
    _flash->PlayForward();
}

void TournamentEndScreen::ShowConnectionError(std::function<void()> onClose) {
    const Ref<menus::DialogPopup> dialog = _dialogPopup;
    // A mission that holds no dialog still goes on as closing it would, rather than waiting on a dialog never shown.
    if (!dialog) {
        if (onClose) onClose();
        return;
    }
    dialog->SetInfo("ErrorConnectionTitle", "ArenaLostConnection");
    dialog->WillDismiss.Subscribe(this, [this, dialog, onClose = std::move(onClose)](ui::WindowView&) {
        dialog->WillDismiss.UnsubscribeAll(this);
        if (onClose) onClose();
    });
    dialog->Show();
}

TournamentOverScreenViewController::TournamentOverScreenViewController(const ui::ScreenViewControllerInput& input)
    : SideBarScreenViewController(menus::MenusScreen::TournamentOver, input, Fade::None, app::GameMode::ZivazAru),
      _tournamentEndView(input.WindowRepository()->GetPreloaded<TournamentEndScreen>()) {
    // Its store button would open the pack store over the level.
    _topbarViewController->ToggleAllButtonsOff();
    AddWindowView(_tournamentEndView);
}

void TournamentOverScreenViewController::OnPresent() {
    _tournamentEndView->ShowLoading(true);
    SideBarScreenViewController::OnPresent();
}

}  // namespace karvex::level
