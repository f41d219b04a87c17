#include "game/liveevents/seasonal/christmas/ui/widgets.h"

#include "base/fields.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "game/liveevents/seasonal/christmas/ui/enemy_life_bars.h"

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
    DescribeFields(fields, "gangAlertView");
    fields("enemyLifeBarPool", _enemyLifeBarPool);
}

void ChristmasLiveEventMatchFinishPopup::Describe(Fields& fields) {
    DescribeFields(fields, {.kills = "killsText",
                            .killsScore = "killsScoreText",
                            .killsLostScore = "killsLostScoreText",
                            .secondButtonText = "upgradesButtonText",
                            .secondButton = "upgradesButton"});
    fields("loadableObjects", _loadableObjects);
}

void ChristmasLiveEventMatchFinishPopup::ShowLoading(bool show) {
    HalloweenLiveEventMatchFinishPopup::ShowLoading(show);
    for (const Ref<SceneObject>& object : _loadableObjects) {
        if (object) object->SetActive(!show);
    }
}

void ChristmasLiveEventWinStreakView::Describe(Fields& fields) {
    fields("winStreakLabel", _winStreakLabel);
    fields("winStreakTierLabel", _winStreakTierLabel);
    fields("winStreakValue", _winStreakValue);
    fields("maxedOutText", _maxedOutText);
    fields("streakBars", _streakBars);
}

void ChristmasLiveEventWinStreakView::SetInfo(const Info& info) {
    if (_winStreakLabel) _winStreakLabel->SetText(info.WinStreakLabel);
    if (_winStreakTierLabel) _winStreakTierLabel->SetText(info.WinStreakTierLabel);
    if (_winStreakValue) _winStreakValue->SetText(info.WinStreakMultiplier);
    if (_streakBars) {
        _streakBars->SetNumberOfItems(info.WinStreakBarsAmount);
        _streakBars->TurnOnItems(info.WinStreak);
        _streakBars->GetSceneObject().SetActive(!info.IsLastTier);
    }
    if (_maxedOutText) _maxedOutText->GetSceneObject().SetActive(info.IsLastTier);
}

}  // namespace karvex::liveevents::christmas
