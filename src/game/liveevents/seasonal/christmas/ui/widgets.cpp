/*
 * Ties the Christmas widgets to the named fields of their templates and writes their texts, bars
 * and visibility. Each Describe pairs a field name with the member that holds it, marking as
 * required those the widget cannot do without. The methods below depend on that split: they reach
 * through required members directly, while optional ones are checked or handed to Write. Describe
 * therefore has to have filled the members before SetInfo or ShowLostKillsScore runs.
 */
#include "game/liveevents/seasonal/christmas/ui/widgets.h"

#include "base/fields.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "game/liveevents/seasonal/christmas/ui/enemy_life_bars.h"
#include "game/liveevents/seasonal/match_finish_popup_impl.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(ChristmasLiveEventPrizeCardView);
KARVEX_COMPONENT(ChristmasLiveEventPrizeListView);
KARVEX_COMPONENT(GangAlertView);
KARVEX_COMPONENT(ChristmasLiveEventHUDView);
KARVEX_COMPONENT(ChristmasLiveEventHUDwidgetView);
KARVEX_COMPONENT(ChristmasLiveEventKeepStreakPopupView);
KARVEX_COMPONENT(ChristmasLiveEventMatchFinishPopup);
KARVEX_COMPONENT(ChristmasLiveEventWinStreakView);

void ChristmasLiveEventHUDView::Describe(Fields& fields) {
    // The alert is held by the Halloween base, which GangAlertView() reads through
    // HordeAlertView(); this mode only passes its own field name for it.
    DescribeFields(fields, "gangAlertView");
    fields("enemyLifeBarPool", _enemyLifeBarPool);
}

// The labels are optional, as in the Halloween popup; `errorText` is the line under a result that the server did not
// take, so that the figures on show do not pass for points counted (see the presenter's report failure).
void ChristmasLiveEventMatchFinishPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("titleText", _titleText);
    fields("subtitleText", _subtitleText);
    fields("pointsText", _pointsText);
    fields("killsText", _killsText);
    // Required, unlike the labels around it, because ShowLostKillsScore uses it without a check.
    fields.Required("lostPercentDueDeathText", _lostPercentDueDeathText);
    fields("killsScoreText", _killsScoreText);
    fields("killsLostScoreText", _killsLostScoreText);
    fields("totalText", _totalText);
    fields("totalScoreText", _totalScoreText);
    fields("gearButtonText", _gearButtonText);
    fields("upgradesButtonText", _upgradesButtonText);
    fields("continueButtonText", _continueButtonText);
    fields("gearAndWeaponBonusText", _gearAndWeaponBonusText);
    fields("gearAndWeaponBonusPoints", _gearAndWeaponBonusPoints);
    fields("errorText", _errorText);
    fields.Required("gearButton", _gearButton);
    fields.Required("upgradesButton", _upgradesButton);
    fields.Required("continueButton", _continueButton);
    fields.Required("winStreakView", _winStreakView);
    fields.Required("milestoneView", _milestoneView);
    fields.Required("prizeListView", _prizeListView);
    fields("loadingObjects", _loadingObjects);
    fields("loadableObjects", _loadableObjects);
}

void ChristmasLiveEventMatchFinishPopup::SetKillsText(const std::string& text) {
    Write(_killsText, text);
}
void ChristmasLiveEventMatchFinishPopup::SetKillsScoreText(const std::string& text) {
    Write(_killsScoreText, text);
}
void ChristmasLiveEventMatchFinishPopup::SetKillsLostScoreText(const std::string& text) {
    Write(_killsLostScoreText, text);
}
void ChristmasLiveEventMatchFinishPopup::SetUpgradesButtonText(const std::string& text) {
    Write(_upgradesButtonText, text);
}

void ChristmasLiveEventMatchFinishPopup::ShowLostKillsScore(bool show) {
    if (_killsLostScoreText) _killsLostScoreText->GetSceneObject().SetActive(show);
    _lostPercentDueDeathText->GetSceneObject().SetActive(show);
}

// The loadable objects take the opposite state to the loading one: ShowLoading(true) switches them
// off, ShowLoading(false) brings them back. Empty entries in the list are skipped.
void ChristmasLiveEventMatchFinishPopup::ShowLoading(bool show) {
    SeasonalMatchFinishPopup::ShowLoading(show);
    for (const Ref<SceneObject>& object : _loadableObjects) {
        if (object) object->SetActive(!show);
    }
}

void ChristmasLiveEventWinStreakView::Describe(Fields& fields) {
    fields.Required("winStreakLabel", _winStreakLabel);
    fields.Required("winStreakTierLabel", _winStreakTierLabel);
    fields.Required("winStreakValue", _winStreakValue);
    fields.Required("maxedOutText", _maxedOutText);
    fields.Required("streakBars", _streakBars);
}

void ChristmasLiveEventWinStreakView::SetInfo(const Info& info) {
    _winStreakLabel->SetText(info.WinStreakLabel);
    _winStreakTierLabel->SetText(info.WinStreakTierLabel);
    _winStreakValue->SetText(info.WinStreakMultiplier);
    // The number of bars is set before any are lit: with WinStreakBarsAmount 5 and WinStreak 2,
    // the list is given five items and then told to turn on two. In the last tier this still runs,
    // but the bars are then hidden and the maxed-out text takes their place.
    _streakBars->SetNumberOfItems(info.WinStreakBarsAmount);
    _streakBars->TurnOnItems(info.WinStreak);
    _streakBars->GetSceneObject().SetActive(!info.IsLastTier);
    _maxedOutText->GetSceneObject().SetActive(info.IsLastTier);
}

}  // namespace karvex::liveevents::christmas

// Emits the shared popup's members for this class here, from the definitions in
// match_finish_popup_impl.h. It stands outside the Christmas namespace because an explicit
// instantiation must be written in a namespace that encloses the template.
template class karvex::liveevents::seasonal::SeasonalMatchFinishPopup<
    karvex::liveevents::christmas::ChristmasLiveEventMatchFinishPopup>;
