#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/christmas/christmas_mode.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/end_match.h"
#include "game/menus/menus_screen.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::liveevents::christmas {

class ChristmasLiveEventMatchFinishPopup;
class ChristmasLiveEventKeepStreakPopupView;

/// Fills the end-of-match popup: its title at once from the client's result, the rest from the server's points.
class ChristmasLiveEventEndMatchPresenter : public Tracked {
public:
    ChristmasLiveEventEndMatchPresenter(ChristmasLiveEventHub& eventHub,
                                        Ref<ChristmasLiveEventMatchFinishPopup> matchFinishPopup);

    void Start();
    void Dispose();
    void OnMatchResultReported(const MatchResultData& result);
    void OnMatchResultReceived(const MatchResultData& result);
    /// The client's figures are shown, with the error that says the server may not have counted them.
    void OnMatchResultReceivedError(const std::string& errorCode);
    void ShowLoading(bool show);
    void HideLoading() { ShowLoading(false); }
    void UpdateMatchFinishPopup(const MatchResultData& result);
    void UpdateTitleAndDescription(const MatchResultData& result);
    void SetWinStreakData(const WinStreakConfig& winStreakConfig);
    static void SetPopupReward(halloween::HalloweenLiveEventPrizeCardView& card,
                               const EventHubRewardsViewDataBuilder::RewardViewInfo& reward);
    void GoToMenusUI();
    void GoToGearsMenu();
    void GoToUpgrades();
    static void ClearGameplayStaticData();

private:
    ChristmasLiveEventHub& _eventHub;
    // None when the mode's interface bundle was not loaded as the match ended, and gone with its scene: each use
    // checks, and the match then ends without its summary.
    Ref<ChristmasLiveEventMatchFinishPopup> _matchFinishPopup;
    /// The client's estimate, shown in full should the server's answer fail.
    std::optional<MatchResultData> _reported;
};

/// Builds the end screen's views, starts the report, and offers to keep a lost win streak.
class ChristmasLiveEventEndMatchComposer final : public seasonal::SeasonalLiveEventEndMatchComposer<ChristmasMode> {
public:
    using SeasonalLiveEventEndMatchComposer::SeasonalLiveEventEndMatchComposer;
};

/// The end of a Christmas match: its result over the scene, then back to the menus.
class ChristmasLiveEventEndMatchScreenViewController
    : public seasonal::SeasonalLiveEventEndMatchScreenViewController<ChristmasMode> {
public:
    using SeasonalLiveEventEndMatchScreenViewController::SeasonalLiveEventEndMatchScreenViewController;
};

}  // namespace karvex::liveevents::christmas
