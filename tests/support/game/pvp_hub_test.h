#pragma once

#include <algorithm>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/json.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/game/game_test.h"

namespace karvex::pvp {

/// Collects the unlock of a hub feature on the stand-in, as the arena status's bar would, and lets the hub fetch its
/// data again: the feature's tab is locked until then.
inline void CollectFeatureUnlock(drive::Driver& game, const std::string& rewardId, int pointsToUnlock) {
    game.Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            JsonValue& state = player.features["pvp"];
            if (!state.IsObject()) state = JsonValue::Object();
            state.Set("allTimeHigh", std::max(pointsToUnlock, state["allTimeHigh"].AsInt()));
            JsonValue collected = state["collected"].IsArray() ? state["collected"] : JsonValue::Array();
            collected.Append(rewardId);
            state.Set("collected", collected);
        }
    });
    PvpInfoService& service = app::Holdings::Get<PvpInfoService>();
    service.OnSceneChangedToGame();
    service.OnSceneChangedToMenus();
    game.RunUntil([&] { return service.GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30);
}

/// The real game on the PvP hub, with the player's trophies as the stand-in keeps them.
class PvpHubTest : public GameTest {
protected:
    static PvpInfoService& Service() { return app::Holdings::Get<PvpInfoService>(); }

    /// The trophies the stand-in holds for the player, and his best count with them.
    void SetTrophies(int trophies) {
        const std::string user = App::PvpManager().Player().userId;
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId != user) continue;
                JsonValue& state = player.features["pvp"];
                state.Set("trophies", trophies);
                state.Set("allTimeHigh", std::max(trophies, state["allTimeHigh"].AsInt()));
            }
        });
    }

    /// The hub's data again, as after a match, and the hub open on it.
    void OpenHubAfresh() {
        GotoMenus(menus::MenusScreen::Home);
        Service().OnSceneChangedToGame();
        Service().OnSceneChangedToMenus();
        ASSERT_TRUE(Game().RunUntil(
            [] { return Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30));
        GotoMenusOnTheHub();
        Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
        Game().Seconds(1);
    }

    /// Whether the presented screen becomes `screen` within ten seconds.
    bool ReachesScreen(menus::MenusScreen screen) {
        return Game().RunUntil(
            [screen] {
                const auto current = FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController();
                return current && current->Type() == screen;
            },
            10);
    }

    /// The tab that the presented hub shows.
    static PvpViewOption CurrentTab() {
        const auto* hub = dynamic_cast<PvpScreenViewController*>(
            FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController().get());
        return hub ? hub->CurrentViewOption() : PvpViewOption::ArenaStatus;
    }
};

}  // namespace karvex::pvp
