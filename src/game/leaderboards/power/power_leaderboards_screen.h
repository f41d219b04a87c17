#pragma once

#include <memory>
#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "game/leaderboards/power/power_leaderboards.h"
#include "game/leaderboards/power/power_leaderboards_views.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::leaderboards::power {

/// Shows one power leaderboard in its three tabs for one presentation: it asks for every scope, keeps each answer, and
/// shows the tab on display as soon as its own answer is there.
class PowerLeaderboardsViewController : public Tracked {
public:
    /// `dataFetcher` may be none, as from a service disposed at shutdown: the screen then asks for nothing.
    PowerLeaderboardsViewController(core::TagLogger logger, LeaderboardKind leaderboardKind,
                                    PowerLeaderboardsView& view, PowerLeaderboardsTabsView& tabsView,
                                    PowerLeaderboardsDataFetcherOrchestrator* dataFetcher);
    ~PowerLeaderboardsViewController() override;

    Signal<const std::string&> PlayerProfileClick;

    /// The view's and the tabs' set-up of the constructor, again.
    void SetupViews();
    void Present();
    void Dismiss();
    void AddData(LeaderboardScope scope, std::shared_ptr<const LeaderboardPlayers> data);
    void TryDisplayCurrentTab();
    void ShowError();
    void ShowError(const std::string& text);

    // The orchestrator's events: an answer or a failure of one scope.
    void OnGlobalFetch(const std::shared_ptr<const LeaderboardPlayers>& data) {
        AddData(LeaderboardScope::Global, data);
    }
    void OnLocalFetch(const std::shared_ptr<const LeaderboardPlayers>& data) { AddData(LeaderboardScope::Local, data); }
    void OnSquadFetch(const std::shared_ptr<const LeaderboardPlayers>& data) { AddData(LeaderboardScope::Squad, data); }
    void OnGlobalError() { AddData(LeaderboardScope::Global, nullptr); }
    void OnLocalError() { AddData(LeaderboardScope::Local, nullptr); }
    void OnSquadError() { AddData(LeaderboardScope::Squad, nullptr); }

    // The tabs: show the chosen scope, without asking again.
    void OnGlobalTabClick();
    void OnLocalTabClick();
    void OnSquadTabClick();
    void OnPlayerProfileClick(const std::string& publicId) { PlayerProfileClick(publicId); }

    /// The kind on display.
    LeaderboardKind Kind() const { return _leaderboardKind; }

private:
    void SetupView();
    void SetupTabs();

    /// Let go at `Dismiss`, so that an answer that comes after it shows nothing.
    Ref<PowerLeaderboardsView> _powerLeaderboardsView;
    Ref<PowerLeaderboardsTabsView> _powerLeaderboardsTabsView;
    core::TagLogger _logger;
    Ref<PowerLeaderboardsDataFetcherOrchestrator> _dataFetcher;
    LeaderboardKind _leaderboardKind;
    LeaderboardsData _leaderboardsData;
    LeaderboardScope _currentScope = LeaderboardScope::Global;
};

/// One power leaderboard in its Global, Local and Squad tabs (`MenusScreen::PowerLeaderboards`), opened from the power
/// score page with the kind of its tile.
class PowerLeaderboardsScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit PowerLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input);
    ~PowerLeaderboardsScreenViewController() override;

    /// Before presenting.
    void Setup(LeaderboardKind kind) { _leaderboardKind = kind; }
    void OnPresent() override;
    void OnDismiss() override;
    void PresentPlayerProfilePopup(const std::string& publicId);

    /// This presentation's; none before the first.
    PowerLeaderboardsViewController* CurrentViewController() const { return _powerLeaderboardsViewController.get(); }

private:
    core::TagLogger _logger{"power-leaderboards-screen-view-controller"};
    std::unique_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfileViewController;
    std::unique_ptr<PowerLeaderboardsViewController> _powerLeaderboardsViewController;
    LeaderboardKind _leaderboardKind = LeaderboardKind::TotalCollectionPower;
};

}  // namespace karvex::leaderboards::power
