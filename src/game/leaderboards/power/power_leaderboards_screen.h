#pragma once

#include <memory>
#include <string>

#include "framework/core/logging/tag_logger.h"
#include "game/leaderboards/power/power_leaderboards.h"
#include "game/leaderboards/power/power_leaderboards_views.h"
#include "game/leaderboards/scoped/scoped_leaderboards_screen.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::leaderboards::power {

/// Shows one power leaderboard in its three tabs for one presentation: it asks for every scope, keeps each answer, and
/// shows the tab on display as soon as its own answer is there.
class PowerLeaderboardsViewController : public ScopedLeaderboardsViewController<PowerLeaderboardsTraits> {
public:
    using ScopedLeaderboardsViewController::ScopedLeaderboardsViewController;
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
