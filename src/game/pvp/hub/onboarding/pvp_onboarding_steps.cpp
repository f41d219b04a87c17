/*
 * Runs the tutorial hints of the PvP hub in two layers. Presenters drive the tooltip window
 * through timed or animated sequences, while the steps decide from league progress or stored flags
 * whether a hint is due, start it in `Execute` and report through `RaiseDone`. `Dismiss` hides a
 * hint without completing its step. Since the sequences run on after `Present` returns, the
 * presenters share a `_dismissed` flag that their continuations test before touching the window.
 * The two gear tab steps store the path flags that the best-of-3 steps read, and the memory that
 * brings up the next-battle hint.
 */
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/colour_markup.h"
#include "game/home/booth/dezive_model.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"

namespace karvex::pvp {

namespace {

constexpr float WindowDelay = 0.3F;
constexpr float TooltipDelay = 1.5F;

std::string TabButtonTooltipText(const std::string& key) {
    // The tab buttons' texts are upper-cased before their markup is converted.
    return ui::ToCanvasColourMarkup(ToUpperOutsideTags(localization::Localization::Get(key)));
}

}  // namespace

std::string OnboardingTooltipText(const std::string& key) {
    // Only the words are upper-cased: the colour tags stay as the canvas text reads them.
    return ToUpperOutsideTags(ui::ToCanvasColourMarkup(localization::Localization::Get(key)));
}

OnboardingPresenter::OnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView)
    : _tutorialTooltipView(&tutorialTooltipView) {}

// No timer is cancelled here. The flag is what stops the continuations still waiting, so it is set
// even when the window has already gone.
void OnboardingPresenter::Dismiss() {
    _dismissed = true;
    if (_tutorialTooltipView) _tutorialTooltipView->Dismiss();
}

// Uses the window without testing it, so callers must know that it still exists. Code that runs
// after a delay or an animation has to check first.
void OnboardingPresenter::ShowWindow() {
    _tutorialTooltipView->Show();
    // Closing by touch is switched off at each opening, because the window may be up well before
    // its text. A presenter that wants a tap to close it switches this on later, as the best-of-3
    // one does.
    _tutorialTooltipView->SetCloseOnBackgroundTouch(false);
}

void OnboardingPresenter::ShowWindowAfterItsDelay(WaitAndCaller& waitAndCaller) {
    // A step dismissed before its window is due shows none: its background takes every touch and, with no step left
    // to close it, would hold the screens below it for good.
    waitAndCaller.WaitAndCall(WindowDelay, Guard(this, [this] {
                                  if (!_dismissed && _tutorialTooltipView) ShowWindow();
                              }));
}

FirstRewardOnboardingPresenter::FirstRewardOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                                               LeagueProgressBarView& leagueProgressBarView,
                                                               WaitAndCaller& waitAndCaller)
    : OnboardingPresenter(tutorialTooltipView),
      _leagueProgressBarView(&leagueProgressBarView),
      _waitAndCaller(&waitAndCaller) {}

// Two sequences start together: the window's delay and the strip's scroll to the reward. If the
// scroll takes longer than 0.3, the window is already up when the callback runs, and only the
// background and the highlight are added.
void FirstRewardOnboardingPresenter::Present() {
    _dismissed = false;
    ShowWindowAfterItsDelay(*_waitAndCaller);
    _leagueProgressBarView->AnimateCentralizeToOnboardFirstReward(Guard(this, [this] {
        if (_dismissed || !_tutorialTooltipView || !_leagueProgressBarView) return;
        // A track without a first league reward has nothing to point at.
        const Ref<LeaguePromotionView> first = _leagueProgressBarView->FirstLeaguePromotionView();
        if (!first || !first->RewardToCollect()) return;
        // The strip may stop before the window's delay is over.
        if (!_tutorialTooltipView->IsShowing()) ShowWindow();
        _tutorialTooltipView->ShowBackground();
        _tutorialTooltipView->Highlight({Ref<SceneObject>(&first->RewardToCollect()->GetSceneObject())});
    }));
}

BattleButtonOnboardingPresenter::BattleButtonOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                                                 BattleButtonView& battleButtonView,
                                                                 WaitAndCaller& waitAndCaller)
    : OnboardingPresenter(tutorialTooltipView), _battleButtonView(&battleButtonView), _waitAndCaller(&waitAndCaller) {}

// Both waits start now, so they overlap rather than add up: the window opens at 0.3 and the
// highlight and text follow at 1.5, which is 1.2 later. Raising `WindowDelay` above `TooltipDelay`
// would ask for the highlight before the window is open.
void BattleButtonOnboardingPresenter::Present() {
    _dismissed = false;
    ShowWindowAfterItsDelay(*_waitAndCaller);
    _waitAndCaller->WaitAndCall(
        TooltipDelay, Guard(this, [this] {
            if (_dismissed || !_tutorialTooltipView || !_battleButtonView) return;
            _tutorialTooltipView->ShowBackground();
            _tutorialTooltipView->Highlight({Ref<SceneObject>(&_battleButtonView->GetButton().GetSceneObject())});
            const Ref<RectTransform>& arrow = _battleButtonView->TutorialTooltipArrowReference();
            const Ref<RectTransform>& box = _battleButtonView->TutorialTooltipReference();
            // `ShowTooltip` is given dereferenced transforms, so both must be set. With either one
            // missing, the button is still highlighted, but without a text.
            if (arrow && box) {
                _tutorialTooltipView->ShowTooltip(OnboardingTooltipText("PvpOnboardingNextBattle"), *arrow, *box);
            }
        }));
}

SelectableTabButtonOnboardingPresenter::SelectableTabButtonOnboardingPresenter(
    menus::TutorialTooltipView& tutorialTooltipView, hub::SelectableTabButtonView& selectableTabButtonView,
    WaitAndCaller& waitAndCaller, std::string localizationKey)
    : OnboardingPresenter(tutorialTooltipView),
      _selectableTabButtonView(&selectableTabButtonView),
      _waitAndCaller(&waitAndCaller),
      _localizationKey(std::move(localizationKey)) {}

// Follows the same 0.3 and 1.5 timing as the battle button's hint. The localization key is stored
// at construction and looked up only when the tooltip opens.
void SelectableTabButtonOnboardingPresenter::Present() {
    _dismissed = false;
    ShowWindowAfterItsDelay(*_waitAndCaller);
    _waitAndCaller->WaitAndCall(
        TooltipDelay, Guard(this, [this] {
            if (_dismissed || !_tutorialTooltipView || !_selectableTabButtonView) return;
            _tutorialTooltipView->ShowBackground();
            _tutorialTooltipView->Highlight({Ref<SceneObject>(&_selectableTabButtonView->GetSceneObject())});
            const Ref<RectTransform>& arrow = _selectableTabButtonView->TooltipArrowReference();
            const Ref<RectTransform>& box = _selectableTabButtonView->TooltipReference();
            if (arrow && box) {
                _tutorialTooltipView->ShowTooltip(TabButtonTooltipText(_localizationKey), *arrow, *box);
            }
        }));
}

FirstBestOf3OnboardingPresenter::FirstBestOf3OnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                                                 LeagueProgressBarView& leagueProgressBarView)
    : OnboardingPresenter(tutorialTooltipView), _leagueProgressBarView(&leagueProgressBarView) {}

// There is no window delay here. Each stage starts the next: the bar centres the series, the
// window opens with its highlight, the series plays its animation, the text appears, and only then
// can a tap close the window.
void FirstBestOf3OnboardingPresenter::Present() {
    _dismissed = false;
    // A track without the Steel IV series has nothing to point at.
    const Ref<LeaguePromotionView> firstBo3View = _leagueProgressBarView->FirstBo3();
    if (!firstBo3View) return;
    // The captured `Ref` does not keep the series view alive, so both callbacks test it again
    // before use.
    _leagueProgressBarView->AnimateCentralizeFirstBo3(
        0.3F, Guard(this, [this, firstBo3View] {
            if (_dismissed || !_tutorialTooltipView || !firstBo3View) return;
            ShowWindow();
            _tutorialTooltipView->ShowBackground();
            // The badge is passed as a second list, apart from the series itself. The list stays
            // empty when the series has no reward to collect.
            std::vector<Ref<SceneObject>> reward;
            if (const Ref<RewardToCollectView>& badge = firstBo3View->RewardToCollect())
                reward.emplace_back(&badge->GetSceneObject());
            _tutorialTooltipView->Highlight({Ref<SceneObject>(&firstBo3View->GetSceneObject())}, reward);
            firstBo3View->AnimateOnboarding(Guard(this, [this, firstBo3View] {
                if (_dismissed || !_tutorialTooltipView || !firstBo3View) return;
                if (firstBo3View->TooltipArrowReference() && firstBo3View->TooltipReference()) {
                    _tutorialTooltipView->ShowTooltip(OnboardingTooltipText("PvpOnboardingFirstBo3"),
                                                      *firstBo3View->TooltipArrowReference(),
                                                      *firstBo3View->TooltipReference());
                }
                // `ShowWindow` turned this off, so touches during the centring and the animation
                // do not close the window. Subscribing at the same point means that a close before
                // the text is due is not taken for the player's answer.
                _tutorialTooltipView->SetCloseOnBackgroundTouch(true);
                _tutorialTooltipView->Dismissed.Subscribe(this, &FirstBestOf3OnboardingPresenter::TriggerDone);
            }));
        }));
}

// Unsubscribes before raising `Done`, so one presentation reports once. A listener may then reuse
// the window without its next close coming back here.
void FirstBestOf3OnboardingPresenter::TriggerDone() {
    if (_tutorialTooltipView)
        _tutorialTooltipView->Dismissed.Unsubscribe(this, &FirstBestOf3OnboardingPresenter::TriggerDone);
    Done();
}

void FirstBestOf3OnboardingPresenter::Dismiss() {
    _dismissed = true;
    // The window is the hub's one tooltip window: once this tooltip is dismissed, the window's later closes are the
    // other steps' and must not count as the player closing this one.
    if (_tutorialTooltipView) {
        // Must come before the window is closed, or the close on the next line could itself reach
        // `TriggerDone` and complete a step that was only being hidden.
        _tutorialTooltipView->Dismissed.UnsubscribeAll(this);
        _tutorialTooltipView->Dismiss();
    }
}

GearTabGearOnboardingPresenter::GearTabGearOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                                               GearTotalDefensePointsView& gearTotalDefensePointsView,
                                                               GearStatusPanelView& gearStatusPanelView,
                                                               GearUpgradeButtonView& gearUpgradeButtonView,
                                                               home::DeziveModelView& gearDeziveModelView)
    : OnboardingPresenter(tutorialTooltipView),
      _gearTotalDefensePointsView(&gearTotalDefensePointsView),
      _gearStatusPanelView(&gearStatusPanelView),
      _gearUpgradeButtonView(&gearUpgradeButtonView),
      _gearDeziveModelView(&gearDeziveModelView) {}

// The panels are moved off the screen before the window opens, so that they can slide in one after
// another underneath it.
void GearTabGearOnboardingPresenter::Present() {
    _dismissed = false;
    // The upgrade button stays inactive through the slides and the first text. `OnBackgroundTap`
    // or `Dismiss` turns it on again.
    _gearUpgradeButtonView->SetButtonActive(false);
    _gearStatusPanelView->PlaceOutsideScreen();
    _gearUpgradeButtonView->PlaceOutsideScreen();
    ShowWindow();
    SlideInViews(Guard(this, [this] {
        if (_dismissed || !_tutorialTooltipView || !_gearDeziveModelView) return;
        if (_gearDeziveModelView->TooltipArrowReference() && _gearDeziveModelView->TooltipReference()) {
            _tutorialTooltipView->ShowTooltip(OnboardingTooltipText("PvpOnboardingGearChar"),
                                              *_gearDeziveModelView->TooltipArrowReference(),
                                              *_gearDeziveModelView->TooltipReference());
        }
        // Set only after the last slide, so earlier taps do not skip ahead. The window does not
        // close on a background touch, so this callback is what moves the tutorial on.
        _tutorialTooltipView->SetBackgroundTouchCallback(Guard(this, &GearTabGearOnboardingPresenter::OnBackgroundTap));
    }));
}

// The slides run strictly in turn: defense points, status panel, upgrade button. Each completion
// checks for a dismissal, which ends the chain there, and `callback` is then not called. An empty
// `callback` is allowed.
void GearTabGearOnboardingPresenter::SlideInViews(std::function<void()> callback) {
    _gearTotalDefensePointsView->SlideIn(1, Guard(this, [this, callback] {
                                             if (_dismissed) return;
                                             _gearStatusPanelView->SlideIn(Guard(this, [this, callback] {
                                                 if (_dismissed) return;
                                                 _gearUpgradeButtonView->SlideIn(Guard(this, [this, callback] {
                                                     if (!_dismissed && callback) callback();
                                                 }));
                                             }));
                                         }));
}

// Replaces the first text with the second hint: the old tooltip is hidden, and the upgrade button
// is enabled and highlighted once that has finished.
void GearTabGearOnboardingPresenter::OnBackgroundTap() {
    if (_dismissed || !_tutorialTooltipView) return;
    // Cleared before the hiding starts, so a second tap during it cannot run this sequence twice.
    _tutorialTooltipView->ClearBackgroundTouchCallback();
    _tutorialTooltipView->HideTooltip(Guard(this, [this] {
        if (_dismissed || !_tutorialTooltipView || !_gearUpgradeButtonView) return;
        // The player is now asked to press this button, so it has to be active before it is
        // pointed at. Background touches still do not close the window.
        _gearUpgradeButtonView->SetButtonActive(true);
        _tutorialTooltipView->ShowBackground();
        _tutorialTooltipView->SetCloseOnBackgroundTouch(false);
        _tutorialTooltipView->Highlight({Ref<SceneObject>(&_gearUpgradeButtonView->GetSceneObject())});
        if (_gearUpgradeButtonView->TooltipArrowReference() && _gearUpgradeButtonView->TooltipReference()) {
            _tutorialTooltipView->ShowTooltip(OnboardingTooltipText("PvpOnboardingUpgradeGearButton"),
                                              *_gearUpgradeButtonView->TooltipArrowReference(),
                                              *_gearUpgradeButtonView->TooltipReference());
        }
    }));
}

// The step can be dismissed at any stage, also before the tap that enables the upgrade button. It
// is therefore enabled here too; otherwise it would stay inactive after the tutorial has gone.
void GearTabGearOnboardingPresenter::Dismiss() {
    _dismissed = true;
    if (_gearUpgradeButtonView) _gearUpgradeButtonView->SetButtonActive(true);
    if (_tutorialTooltipView) _tutorialTooltipView->Dismiss();
}

GearTabPatternDecalOnboardingPresenter::GearTabPatternDecalOnboardingPresenter(
    menus::TutorialTooltipView& tutorialTooltipView, WaitAndCaller& waitAndCaller,
    PatternAndDecalHolderView& patternAndDecalHolderView)
    : OnboardingPresenter(tutorialTooltipView),
      _waitAndCaller(&waitAndCaller),
      _patternAndDecalHolderView(&patternAndDecalHolderView) {}

// The window opens at once, but the highlight waits for the slide and then for `WindowDelay`, used
// here as a pause. With a slide of 0.5, the highlight comes at about 0.8 after the call.
void GearTabPatternDecalOnboardingPresenter::Present() {
    _dismissed = false;
    ShowWindow();
    _patternAndDecalHolderView->SlideIn(
        1, Guard(this, [this] {
            _waitAndCaller->WaitAndCall(
                WindowDelay, Guard(this, [this] {
                    if (_dismissed || !_tutorialTooltipView || !_patternAndDecalHolderView) return;
                    _tutorialTooltipView->ShowBackground();
                    _tutorialTooltipView->Highlight({Ref<SceneObject>(&_patternAndDecalHolderView->GetSceneObject())});
                    if (_patternAndDecalHolderView->TooltipArrowReference() &&
                        _patternAndDecalHolderView->TooltipReference()) {
                        _tutorialTooltipView->ShowTooltip(OnboardingTooltipText("PvpOnboardingPatternAndGearFlags"),
                                                          *_patternAndDecalHolderView->TooltipArrowReference(),
                                                          *_patternAndDecalHolderView->TooltipReference());
                    }
                }));
        }));
}

// Without league progress both this and `IsFirstPrizeCollected` return false, so a false from one
// does not mean that the other is true.
bool FirstRewardOnboarding::HasFirstPrizeToCollect() const {
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    return progress && progress->IsFirstRewardAvailableToCollect();
}

bool FirstRewardOnboarding::IsFirstPrizeCollected() const {
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    return progress && progress->IsFirstPrizeCollected();
}

// Completion is worked out afresh at each call, so a step that had nothing to show earlier becomes
// incomplete again once the prize can be collected. With no prize, it reports done at once and
// shows nothing.
void FirstRewardOnboarding::Execute() {
    const bool hasPrize = HasFirstPrizeToCollect();
    _isCompleted = !hasPrize;
    if (hasPrize) {
        _leagueProgressBarOnboardingPresenter.Present();
        return;
    }
    RaiseDone();
}

// Dismisses before raising done: a listener may open the next hint in the same window, and a later
// dismissal would close that one.
void FirstRewardOnboarding::Complete() {
    _isCompleted = true;
    DismissTutorial();
    RaiseDone();
}

void FirstRewardOnboarding::DismissTutorial() {
    _leagueProgressBarOnboardingPresenter.Dismiss();
}

// Missing progress counts as 0 matches. With 0 the step neither shows nor reports anything, with 1
// it shows the hint, and with 2 or more it completes silently because the hint is out of date.
void BattleButtonOnboarding::Execute() {
    const auto& progress = _leagueProgressAsyncData.LeagueProgress();
    const int matchesEnded = progress ? progress->MatchesEnded : 0;
    if (matchesEnded == 1) {
        _battleButtonOnboardingPresenter.Present();
    } else if (matchesEnded > 1) {
        _isCompleted = true;
        RaiseDone();
    }
}

void BattleButtonOnboarding::Complete() {
    _battleButtonOnboardingPresenter.Dismiss();
    _isCompleted = true;
    RaiseDone();
}

void BattleButtonOnboarding::Dismiss() {
    _battleButtonOnboardingPresenter.Dismiss();
}

void FirstBestOf3Onboarding::Execute() {
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    const LeagueReward* firstBo3 = progress ? progress->GetFirstBestOf3() : nullptr;
    // A non-null `firstBo3` implies a non-null `progress`, so the later reads in this condition
    // rely on the first test staying first. The threshold is inclusive: with 100 points to unlock,
    // a highest progress of 100 passes and 99 does not. When a test fails, the step returns
    // without raising done.
    if (!firstBo3 || progress->AllTimeHighestProgress < firstBo3->PointsToUnlock ||
        !firstBo3->PromotionSeries.IsActive || FirstBestOf3OnboardingPath::IsCompleted()) {
        return;
    }
    if (firstBo3->PromotionSeries.NumberOfPlayedMatches != 0) {
        // Finished without counting as completed: the gear path waits for another hub.
        RaiseDone();
        return;
    }
    // Presented again each time the bar is: one subscription only, or one close would complete it twice.
    _firstBestOf3OnboardingPresenter.Done.Unsubscribe(this, &FirstBestOf3Onboarding::Complete);
    _firstBestOf3OnboardingPresenter.Present();
    _firstBestOf3OnboardingPresenter.Done.Subscribe(this, &FirstBestOf3Onboarding::Complete);
}

// When this comes through the presenter's `Done`, the player has already closed the window, so
// nothing is dismissed here.
void FirstBestOf3Onboarding::Complete() {
    _firstBestOf3OnboardingPresenter.Done.Unsubscribe(this, &FirstBestOf3Onboarding::Complete);
    _isCompleted = true;
    RaiseDone();
}

// Drops the subscription and leaves `_isCompleted` alone, so a hidden step is not counted as done
// and a later `Execute` can present it again.
void FirstBestOf3Onboarding::Dismiss() {
    _firstBestOf3OnboardingPresenter.Done.Unsubscribe(this, &FirstBestOf3Onboarding::Complete);
    _firstBestOf3OnboardingPresenter.Dismiss();
}

// Passes only with exactly one match played in the active series: with 0 the first best-of-3 hint
// is still due, and with 2 nothing is raised.
void SecondBestOf3Onboarding::Execute() {
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    const LeagueReward* firstBo3 = progress ? progress->GetFirstBestOf3() : nullptr;
    if (!firstBo3 || progress->AllTimeHighestProgress < firstBo3->PointsToUnlock ||
        !firstBo3->PromotionSeries.IsActive || firstBo3->PromotionSeries.NumberOfPlayedMatches != 1 ||
        SecondBestOf3OnboardingPath::IsCompleted()) {
        return;
    }
    _isCompleted = true;
    RaiseDone();
}

void SecondBestOf3Onboarding::Complete() {
    _isCompleted = true;
    RaiseDone();
}

void SelectableTabButtonOnboarding::Execute() {
    _executing = true;
    _selectableTabButtonOnboardingPresenter.Present();
}

// Ignored before the first `Execute`, so a call made while the hint has never been shown does not
// complete the step. Repeated calls raise done once. `Dismiss` leaves `_executing` set, so a
// hidden step can still be completed.
void SelectableTabButtonOnboarding::Complete() {
    if (!_executing || _isComplete) return;
    _selectableTabButtonOnboardingPresenter.Dismiss();
    _isComplete = true;
    RaiseDone();
}

void SelectableTabButtonOnboarding::Dismiss() {
    _selectableTabButtonOnboardingPresenter.Dismiss();
}

// `_isComplete` lives in this object and starts false; the stored path flag is not read here. Once
// complete, the step only reports done again and does not replay its slides.
template <class Presenter>
void GearTabOnboarding<Presenter>::Execute() {
    if (_isComplete) {
        RaiseDone();
        return;
    }
    StepPresenter().Present();
}

// Needs no earlier `Execute`, and acts once for each object. The path flag and the next-battle
// memory are stored before done is raised, so a listener that then runs `GoToNextBattleOnboarding`
// finds the memory set.
template <class Presenter>
void GearTabOnboarding<Presenter>::Complete() {
    if (_isComplete) return;
    StepPresenter().Dismiss();
    _isComplete = true;
    CompletePath();
    GoToNextBattleOnboardingMemory::SetShouldShow();
    RaiseDone();
}

template <class Presenter>
void GearTabOnboarding<Presenter>::Dismiss() {
    StepPresenter().Dismiss();
}

// The template's member bodies are in this source file, so other files can link only against the
// instantiations named here. A gear tab step with another presenter type needs its own line.
template class GearTabOnboarding<GearTabGearOnboardingPresenter>;
template class GearTabOnboarding<GearTabPatternDecalOnboardingPresenter>;

// `FirstBestOf3Onboarding::Execute` reads this flag. The first path therefore ends when the gear
// step completes, not when the player closes the tooltip on the league bar.
void GearTabGearOnboarding::CompletePath() {
    FirstBestOf3OnboardingPath::Complete();
}

// Once this is stored, `SecondBestOf3Onboarding::Execute` returns early and no longer releases the
// pattern and decal path.
void GearTabPatternDecalOnboarding::CompletePath() {
    SecondBestOf3OnboardingPath::Complete();
}

// The memory is read but not cleared here, so a hint that was dismissed rather than completed
// comes back at the next `Execute`. `_isCompleted` is reset because a later gear tab step can make
// the hint due again.
void GoToNextBattleOnboarding::Execute() {
    if (GoToNextBattleOnboardingMemory::ShouldShow()) {
        _isCompleted = false;
        _executing = true;
        _battleButtonOnboardingPresenter.Present();
        return;
    }
    _isCompleted = true;
    RaiseDone();
}

// Ignored until an `Execute` has shown the hint, which keeps the stored memory from being cleared
// before the player has seen it. The memory is cleared before done is raised, so a listener that
// executes the step again does not bring the hint back.
void GoToNextBattleOnboarding::Complete() {
    if (!_executing) return;
    _isCompleted = true;
    GoToNextBattleOnboardingMemory::Clear();
    _battleButtonOnboardingPresenter.Dismiss();
    RaiseDone();
}

void GoToNextBattleOnboarding::Dismiss() {
    _battleButtonOnboardingPresenter.Dismiss();
}

}  // namespace karvex::pvp
