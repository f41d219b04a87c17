#pragma once

#include <memory>
#include <string>

#include "framework/core/logging/tag_logger.h"
#include "game/leaderboards/scoped/scoped_leaderboards_screen.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"
#include "game/leaderboards/trophies/trophies_leaderboards_views.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::leaderboards::trophies {

/// Shows the legendary trophies leaderboard in its three tabs for one presentation: it asks for every scope, keeps each
/// answer, and shows the tab on display as soon as its own answer is there.
class LegendaryTrophiesLeaderboardsViewController
    : public ScopedLeaderboardsViewController<LegendaryTrophiesLeaderboardsTraits> {
public:
    using ScopedLeaderboardsViewController::ScopedLeaderboardsViewController;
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
