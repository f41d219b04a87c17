#include <benchmark/benchmark.h>

#include <algorithm>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/widget_system.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/home/menus_navigation_info.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/legacy/arena_challenge_view.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "once.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

/// A player on the PvP hub's arena challenge tab, its 50 round cards built.
class ChallengeTab : public menus::MenusTest {
public:
    ChallengeTab() {
        Boot(Progress{.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        // The tab opens once its unlock on the league's track is collected.
        Game().Server().WithWorld([](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId != App::PvpManager().Player().userId) continue;
                JsonValue& league = player.features["pvp"];
                if (!league.IsObject()) league = JsonValue::Object();
                league.Set("allTimeHigh", std::max(900, league["allTimeHigh"].AsInt()));
                JsonValue collected = league["collected"].IsArray() ? league["collected"] : JsonValue::Array();
                collected.Append("feature-arena-challenge");
                league.Set("collected", collected);
            }
        });
        pvp::PvpInfoService& service = app::Holdings::Get<pvp::PvpInfoService>();
        service.OnSceneChangedToGame();
        service.OnSceneChangedToMenus();
        Game().RunUntil([&] { return service.GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30);
        App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
        GotoMenus(menus::MenusScreen::Home);
        Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
        Game().Tap("ArenaChallenge");
        Game().RunUntil([this] { return bool(Game().Find("Round50")); }, 30);
        Game().Seconds(10);
    }
    void TestBody() override {}

    pvp::ArenaChallengeStateProvider& State() {
        auto& screen =
            dynamic_cast<pvp::PvpScreenViewController&>(*Shell().ViewPresenter().GetCurrentScreenViewController());
        return *screen.ChallengeState();
    }

    using GameTest::Game;
};

/// What a state change costs the frame it arrives in: the 50 cards torn down and built again, the markers and the
/// prizes bar presented, and the strip laid out.
void RebuildTheRoundCards(benchmark::State& state) {
    ChallengeTab session;
    pvp::ArenaChallengeStateProvider& challenge = session.State();
    for (auto _ : state) {
        challenge.UpdateProgressData();
        WidgetSystem::UpdateNow();
        state.PauseTiming();
        session.Game().Frames(1);  // frees the old cards
        state.ResumeTiming();
    }
}
BENCHMARK(RebuildTheRoundCards)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

/// A player on the older arena's challenge tab, served while the server switches the hub off.
class OlderChallengeTab : public menus::MenusTest {
public:
    OlderChallengeTab() {
        Boot(Progress{.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        Game().Server().WithWorld([](backend::World& world) {
            JsonValue config = world.Content("backend/pvp_config.json");
            JsonValue revamp = config["pvpRevamp"];
            revamp.Set("enabled", false);
            config.Set("pvpRevamp", revamp);
            world.backendConfig.Set("PvpConfig", config);
        });
        pvp::IPvpConfigService& config = App::ServicesProvider().GetPvpInfoService().GetPvpConfigService();
        dynamic_cast<pvp::PvpConfigService&>(config).Fetch();
        Game().RunUntil([&] { return config.IsFetched() && !config.Enabled(); }, 10);
        App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
        GotoMenus(menus::MenusScreen::Home);
        // The older arena first suggests a squad to a player without one.
        Game().Wait("ButtonDialogPopup/Buttons/Cancel", 30);
        Game().Tap("ButtonDialogPopup/Buttons/Cancel");
        Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
        Game().Tap("Tabs/Challenge");
        Game().RunUntil([] { return static_cast<bool>(Holder()); }, 30);
        Game().Seconds(5);
    }
    void TestBody() override {}

    pvp::ArenaChallengeView& View() { return *FindObjectOfType<pvp::ArenaChallengeView>(true); }
    /// The run as the last sync brought it.
    static pvp::ArenaChallengeDataPointer Holder() {
        const pvp::ArenaChallengeSyncer* syncer = App::ArenaChallengeClient().Syncer();
        return syncer ? syncer->DataHolder() : nullptr;
    }

    using GameTest::Game;
};

/// What a sync costs the older tab in the frame it arrives: the 50-round board, its strip, counters and popups filled
/// again from the run, and laid out.
void RefillTheOlderBoard(benchmark::State& state) {
    OlderChallengeTab session;
    pvp::ArenaChallengeView& view = session.View();
    const pvp::ArenaChallengeDataPointer holder = OlderChallengeTab::Holder();
    for (auto _ : state) {
        view.UpdateMetadata(holder);
        WidgetSystem::UpdateNow();
        state.PauseTiming();
        session.Game().Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(RefillTheOlderBoard)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

}  // namespace
}  // namespace karvex
