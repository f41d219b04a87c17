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
    ~ScopedLeaderboardsViewController() override;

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
    void OnGlobalTabClick() { OnTabClick(LeaderboardScope::Global); }
    void OnLocalTabClick() { OnTabClick(LeaderboardScope::Local); }
    void OnSquadTabClick() { OnTabClick(LeaderboardScope::Squad); }

protected:
    /// `titleKey` names the text that the view shows upper-cased above the lists, read at each set-up of the views so
    /// that it follows the language.
    ScopedLeaderboardsViewController(core::TagLogger logger, std::string titleKey, ScopedLeaderboardsView& view,
                                     LeaderboardTabsView& tabsView, ScopedLeaderboardsOrchestrator* dataFetcher);

private:
    void OnTabClick(LeaderboardScope scope);
    void OnPlayerProfileClick(const std::string& publicId) { PlayerProfileClick(publicId); }

    core::TagLogger _logger;
    std::string _titleKey;
    /// The screen's own view, tabs and orchestrator (for the power leaderboards `powerLeaderboardsView`,
    /// `powerLeaderboardsTabsView` and `dataFetcher`), named for either screen since both share this controller.
    /// Let go at `Dismiss`, so an answer that comes after it shows nothing; the orchestrator may also be none from the
    /// start (see the constructor).
    Ref<ScopedLeaderboardsView> _view;
    Ref<LeaderboardTabsView> _tabsView;
    Ref<ScopedLeaderboardsOrchestrator> _dataFetcher;
    LeaderboardsData _leaderboardsData;
    LeaderboardScope _currentScope = LeaderboardScope::Global;
    // The providers are made once with the controller, before its subscriptions rather than with the view's set-up:
    // the view and its rows hold them by address, and each loads its sprite table once, so `SetupViews` hands the
    // same four to the view again instead of making new ones.
    pvp::LeagueSpriteProvider _leagueSpriteProvider;
    pvp::ClanSpriteProvider _clanSpriteProvider;
    pvp::RankingSpriteProvider _rankingSpriteProvider;
    pvp::LeagueLocalization _leagueLocalization;
};

/// The base of the leaderboard screens: the menu top bar, then the profile popup, and a new view controller at each
/// presentation, which the screen makes.
class ScopedLeaderboardsScreenViewController : public menus::MenuScreenViewController {
public:
    ~ScopedLeaderboardsScreenViewController() override;
    void OnDismiss() override;
    void PresentPlayerProfilePopup(const std::string& publicId);
    /// This presentation's; none before the first.
    virtual ScopedLeaderboardsViewController* CurrentViewController() const = 0;

protected:
    ScopedLeaderboardsScreenViewController(menus::MenusScreen screen, const ui::ScreenViewControllerInput& input,
                                           core::TagLogger logger);

    /// Opens the profile popup from the view controller's rows, and presents it.
    void PresentViewController(ScopedLeaderboardsViewController& viewController);

    core::TagLogger _logger;

private:
    std::unique_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfileViewController;
};

}  // namespace karvex::leaderboards
