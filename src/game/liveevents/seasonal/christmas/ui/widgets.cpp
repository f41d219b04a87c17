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
                            .secondButton = "upgradesButton",
                            .noDamageRows = false});
    fields("loadableObjects", _loadableObjects);
}

void ChristmasLiveEventMatchFinishPopup::ShowLoading(bool show) {
    HalloweenLiveEventMatchFinishPopup::ShowLoading(show);
    for (const Ref<SceneObject>& object : _loadableObjects) {
        object->SetActive(!show);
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
    _streakBars->SetNumberOfItems(info.WinStreakBarsAmount);
    _streakBars->TurnOnItems(info.WinStreak);
    _streakBars->GetSceneObject().SetActive(!info.IsLastTier);
    _maxedOutText->GetSceneObject().SetActive(info.IsLastTier);
}

}  // namespace karvex::liveevents::christmas
