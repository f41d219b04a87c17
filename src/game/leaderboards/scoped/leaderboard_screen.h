#pragma once

#include <memory>
#include <string>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "game/leaderboards/scoped/leaderboard_views.h"
#include "game/leaderboards/scoped/scope_fetchers.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/pvp/hub/screens/ranking_sprites.h"

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::leaderboards {

/// Shows one leaderboard in its three tabs for one presentation: it asks for every scope, keeps each answer, and
/// shows the tab on display as soon as its own answer is there.
class ScopedLeaderboardsViewController : public Tracked {
public:
    ScopedLeaderboardsViewController(core::TagLogger logger, std::string title, ScopedLeaderboardsView& view,
                                     LeaderboardTabsView& tabsView, ScopedLeaderboardsOrchestrator* dataFetcher);
    ~ScopedLeaderboardsViewController() override;

    Signal<const std::string&> PlayerProfileClick;

    void Present();
    void Dismiss();
    void AddData(LeaderboardScope scope, std::shared_ptr<const LeaderboardPlayers> data);
    void TryDisplayCurrentTab();
    void ShowError();
    void ShowError(const std::string& text);
    LeaderboardScope CurrentScope() const { return _currentScope; }

private:
    void SetupViews();
    void OnTabClick(LeaderboardScope scope);

    core::TagLogger _logger;
    std::string _title;
    Ref<ScopedLeaderboardsView> _view;
    Ref<LeaderboardTabsView> _tabsView;
    Ref<ScopedLeaderboardsOrchestrator> _dataFetcher;
    LeaderboardsData _leaderboardsData;
    LeaderboardScope _currentScope = LeaderboardScope::Global;
    pvp::LeagueSpriteProvider _leagueSpriteProvider;
    pvp::ClanSpriteProvider _clanSpriteProvider;
    pvp::RankingSpriteProvider _rankingSpriteProvider;
    pvp::LeagueLocalization _leagueLocalization;
};

/// The base of the leaderboard screens: the menu top bar, and a new view controller at each presentation.
class ScopedLeaderboardsScreenViewController : public menus::MenuScreenViewController {
public:
    ~ScopedLeaderboardsScreenViewController() override;
    void OnDismiss() override;
    void PresentPlayerProfilePopup(const std::string& publicId);
    ScopedLeaderboardsViewController* CurrentViewController() const { return _viewController.get(); }

protected:
    ScopedLeaderboardsScreenViewController(menus::MenusScreen screen, const ui::ScreenViewControllerInput& input,
                                           core::TagLogger logger);

    /// Builds this presentation's view controller over the window, and presents it.
    void PresentLeaderboard(ScopedLeaderboardsView& view, ScopedLeaderboardsOrchestrator* dataFetcher,
                            std::string title);

    core::TagLogger _logger;

private:
    std::unique_ptr<ScopedLeaderboardsViewController> _viewController;
    std::unique_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfilePopup;
};

}  // namespace karvex::leaderboards
