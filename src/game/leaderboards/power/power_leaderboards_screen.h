#pragma once

#include "game/leaderboards/power/power_leaderboards.h"
#include "game/leaderboards/scoped/leaderboard_screen.h"

namespace karvex::leaderboards::power {

class PowerLeaderboardElementView final : public LeaderboardElementView {};
class PowerLeaderboardsTabsView final : public LeaderboardTabsView {};
/// The window "PowerLeaderboardsView".
class PowerLeaderboardsView final : public ScopedLeaderboardsView {};

/// One power leaderboard's presentation: the view controller of `PowerLeaderboardsScreenViewController`.
class PowerLeaderboardsViewController final : public ScopedLeaderboardsViewController {
public:
    /// The title is the kind's own text.
    PowerLeaderboardsViewController(core::TagLogger logger, LeaderboardKind leaderboardKind,
                                    PowerLeaderboardsView& powerLeaderboardsView,
                                    PowerLeaderboardsTabsView& powerLeaderboardsTabsView,
                                    PowerLeaderboardsDataFetcherOrchestrator* dataFetcher);

    /// The kind on display, of which the title was made.
    LeaderboardKind Kind() const { return _leaderboardKind; }

private:
    LeaderboardKind _leaderboardKind;
};

/// One power leaderboard in its Global, Local and Squad tabs (`MenusScreen::PowerLeaderboards`), opened from the power
/// score page with the kind of its tile.
class PowerLeaderboardsScreenViewController final : public ScopedLeaderboardsScreenViewController {
public:
    explicit PowerLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input);

    /// Before presenting.
    void Setup(LeaderboardKind kind) { _leaderboardKind = kind; }
    void OnPresent() override;
    ScopedLeaderboardsViewController* CurrentViewController() const override {
        return _powerLeaderboardsViewController.get();
    }

private:
    Ref<PowerLeaderboardsView> _view;
    std::unique_ptr<PowerLeaderboardsViewController> _powerLeaderboardsViewController;
    LeaderboardKind _leaderboardKind = LeaderboardKind::TotalCollectionPower;
};

}  // namespace karvex::leaderboards::power
