#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/end_match.h"
#include "game/liveevents/seasonal/halloween/halloween_mode.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/menus/menus_screen.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::liveevents::halloween {

class HalloweenLiveEventMatchFinishPopup;
class HalloweenLiveEventPrizeCardView;
class LiveEventKeepStreakPopupView;

/// Fills the end-of-match popup from the match's result and handles its buttons.
class HalloweenLiveEventEndMatchPresenter : public Tracked {
public:
    HalloweenLiveEventEndMatchPresenter(HalloweenLiveEventHub& eventHub,
                                        Ref<HalloweenLiveEventMatchFinishPopup> matchFinishPopup);

    void Start();
    void Dispose();
    void OnMatchResultReported(const MatchResultData& result);
    /// The figures stay as they are; the error says that the server may not have counted them.
    void OnMatchResultReceivedError(const std::string& errorCode);
    void ShowLoading(bool show);
    void HideLoading() { ShowLoading(false); }
    void UpdateMatchFinishPopup(const MatchResultData& result);
    /// The title and description of a match survived, or of one lost.
    void UpdateMatchFinishPopupForWin();
    void UpdateMatchFinishPopupForFail();
    static void SetPopupReward(HalloweenLiveEventPrizeCardView& card,
                               const EventHubRewardsViewDataBuilder::RewardViewInfo& reward);
    void GoToMenusUI();
    void GoToGearsMenu();
    void GoToArsenal();
    static void ClearGameplayStaticData();

private:
    HalloweenLiveEventHub& _eventHub;
    // None when the mode's interface bundle was not loaded as the match ended, and gone with its scene: each use
    // checks, and the match then ends without its summary.
    Ref<HalloweenLiveEventMatchFinishPopup> _matchFinishPopup;
};

/// Builds the end screen's views, starts the report, and offers to keep a lost win streak.
class HalloweenLiveEventEndMatchComposer final : public seasonal::SeasonalLiveEventEndMatchComposer<HalloweenMode> {
public:
    using SeasonalLiveEventEndMatchComposer::SeasonalLiveEventEndMatchComposer;
};

/// The end of a Halloween match: its result over the scene, then back to the menus.
class HalloweenLiveEventEndMatchScreenViewController
    : public seasonal::SeasonalLiveEventEndMatchScreenViewController<HalloweenMode> {
public:
    using SeasonalLiveEventEndMatchScreenViewController::SeasonalLiveEventEndMatchScreenViewController;
};

}  // namespace karvex::liveevents::halloween
