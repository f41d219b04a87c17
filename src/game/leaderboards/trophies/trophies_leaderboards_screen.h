#pragma once

#include <memory>
#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"
#include "game/leaderboards/trophies/trophies_leaderboards_views.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::leaderboards::trophies {

/// Shows the legendary trophies leaderboard in its three tabs for one presentation: it asks for every scope, keeps each
/// answer, and shows the tab on display as soon as its own answer is there.
class LegendaryTrophiesLeaderboardsViewController : public Tracked {
public:
    /// `dataFetcher` may be none, as from a service disposed at shutdown: the screen then asks for nothing.
    LegendaryTrophiesLeaderboardsViewController(core::TagLogger logger, LeaderboardKind leaderboardKind,
                                                LegendaryTrophiesLeaderboardsView& view,
                                                LegendaryTrophiesLeaderboardsTabsView& tabsView,
                                                LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* dataFetcher);
    ~LegendaryTrophiesLeaderboardsViewController() override;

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
    Ref<LegendaryTrophiesLeaderboardsView> _powerLeaderboardsView;
    Ref<LegendaryTrophiesLeaderboardsTabsView> _powerLeaderboardsTabsView;
    core::TagLogger _logger;
    Ref<LegendaryTrophiesLeaderboardsDataFetcherOrchestrator> _dataFetcher;
    LeaderboardKind _leaderboardKind;
    LeaderboardsData _leaderboardsData;
    LeaderboardScope _currentScope = LeaderboardScope::Global;
};

/// The legendary trophies leaderboard in its Global, Local and Squad tabs
/// (`MenusScreen::LegendaryTrophiesLeaderboards`), opened from the legendary trophies of the Dezive's Nest.
class LegendaryTrophiesLeaderboardsScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit LegendaryTrophiesLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input);
    ~LegendaryTrophiesLeaderboardsScreenViewController() override;

    /// Before presenting.
    void Setup(LeaderboardKind kind) { _leaderboardKind = kind; }
    void OnPresent() override;
    void OnDismiss() override;
    void PresentPlayerProfilePopup(const std::string& publicId);

    /// This presentation's; none before the first.
    LegendaryTrophiesLeaderboardsViewController* CurrentViewController() const {
        return _legendaryTrophiesLeaderboardsViewController.get();
    }

private:
    core::TagLogger _logger{"legendary-trophies-leaderboards-screen"};
    std::unique_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfileViewController;
    std::unique_ptr<LegendaryTrophiesLeaderboardsViewController> _legendaryTrophiesLeaderboardsViewController;
    LeaderboardKind _leaderboardKind = LeaderboardKind::LegacyTrophies;
};

}  // namespace karvex::leaderboards::trophies
