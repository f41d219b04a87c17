#pragma once

#include "game/leaderboards/scoped/leaderboard_screen.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"

namespace karvex::leaderboards::trophies {

class LegendaryTrophiesLeaderboardElementView final : public LeaderboardElementView {};
class LegendaryTrophiesLeaderboardsTabsView final : public LeaderboardTabsView {};
/// The window "LegendaryTrophiesLeaderboardsView".
class LegendaryTrophiesLeaderboardsView final : public ScopedLeaderboardsView {};

/// The legendary trophies leaderboard in its Global, Local and Squad tabs
/// (`MenusScreen::LegendaryTrophiesLeaderboards`).
class LegendaryTrophiesLeaderboardsScreenViewController final : public ScopedLeaderboardsScreenViewController {
public:
    explicit LegendaryTrophiesLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input);

    void Setup(LeaderboardKind kind) { _leaderboardKind = kind; }
    void OnPresent() override;

private:
    Ref<LegendaryTrophiesLeaderboardsView> _view;
    LeaderboardKind _leaderboardKind = LeaderboardKind::LegacyTrophies;
};

}  // namespace karvex::leaderboards::trophies
