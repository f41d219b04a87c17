#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "allocations/allocation_counter.h"
#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/game_countries.h"
#include "game/home/menus_navigation_info.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/currency.h"
#include "once.h"
#include "support/game/game_test.h"

namespace karvex {
namespace {

using Wall = std::chrono::steady_clock;

double MillisecondsSince(Wall::time_point start) {
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

/// The real game, booted for a player who has opened the arena, against its stand-in.
class Session : public GameTest {
public:
    Session() { Boot({.primaryMissions = 5, .specOpsMissions = 3}); }
    void TestBody() override {}
    using GameTest::Game;
    using GameTest::GotoMenus;
};

pvp::IPvpInfoService& Hub() {
    return App::ServicesProvider().GetPvpInfoService();
}

/// The hub is on the screen with its data.
bool HubShowsItsData(drive::Driver& game) {
    return game.RunUntil(
        [&] {
            const Ref<SceneObject> bar = game.Find("PvpView/Body/Content/Status/LeagueBar");
            return Hub().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched() && bar &&
                   bar->ActiveInHierarchy();
        },
        60);
}

/// From the hub's Battle through a match against the stand-in's bot, its scoreboard and reward page, back to the hub
/// showing its data again (after the running event's progress page). The times are the game's, at 60 frames a second,
/// and the wall's. The match server fixes the countdown (5 s) and the match (60 s); the way back is the scene's load,
/// the hub's 1 s wait after the connection and its batch.
void FromBattleBackToTheHub(benchmark::State& state) {
    Session session;
    drive::Driver& game = session.Game();
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
    session.GotoMenus(menus::MenusScreen::Home);
    if (!HubShowsItsData(game)) return state.SkipWithError("the hub did not load");
    const auto arena = [] { return pvp::ArenaLevelController::ArenaInstance(); };
    for (auto _ : state) {
        const Wall::time_point wallStart = Wall::now();
        const double start = Time::UnscaledTimeAsDouble();
        game.Tap("Battle");
        if (!game.RunUntil(
                [&] { return arena() && arena()->MatchPhase() == pvp::ArenaLevelController::Phase::Running; }, 60)) {
            return state.SkipWithError("the match did not start");
        }
        const double running = Time::UnscaledTimeAsDouble();
        if (!game.RunUntil([&] { return arena()->MatchPhase() == pvp::ArenaLevelController::Phase::Ended; }, 120)) {
            return state.SkipWithError("the match did not end");
        }
        const double ended = Time::UnscaledTimeAsDouble();
        game.Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
        game.Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
        game.Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 30);
        game.Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
        // The running event's progress comes between the reward page and the hub.
        game.Wait("HeadHunters/Exit", 30);
        game.Tap("HeadHunters/Exit");
        const Wall::time_point wallExit = Wall::now();
        const double exit = Time::UnscaledTimeAsDouble();
        if (!HubShowsItsData(game)) return state.SkipWithError("the hub did not come back");
        const double back = Time::UnscaledTimeAsDouble();
        state.SetIterationTime(std::chrono::duration<double>(Wall::now() - wallStart).count());
        state.counters["battle_to_match_s"] = running - start;
        state.counters["match_s"] = ended - running;
        state.counters["end_pages_s"] = exit - ended;
        state.counters["exit_to_hub_s"] = back - exit;
        state.counters["exit_to_hub_wall_ms"] = MillisecondsSince(wallExit);
        state.counters["total_s"] = back - start;
    }
}
BENCHMARK(FromBattleBackToTheHub)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

/// How many objects stand under `root`, all levels down.
int ObjectsUnder(const Transform& root) {
    int count = root.ChildCount();
    for (int index = 0; index < root.ChildCount(); ++index) count += ObjectsUnder(root.GetChild(index));
    return count;
}

/// An onboarding step that the player has already completed.
class DoneStep final : public pvp::IOnboardingStep {
public:
    std::vector<Signal<>*> Done() override { return {&_done}; }
    void Execute() override {}
    void Complete() override {}
    bool IsCompleted() const override { return true; }
    void Dismiss() override {}

private:
    Signal<> _done;
};

/// Redrawing the league bar of the arena status: the strip is destroyed and built again from the league progress,
/// about 60 objects at 1,250 trophies, and laid out in the next frame.
void RedrawingTheLeagueBar(benchmark::State& state) {
    Session session;
    drive::Driver& game = session.Game();
    game.Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            JsonValue& pvp = player.features["pvp"];
            pvp = JsonValue::Object({{"trophies", 1250}, {"allTimeHigh", 1400}, {"collected", JsonValue::Array()}});
        }
    });
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
    session.GotoMenus(menus::MenusScreen::Home);
    if (!HubShowsItsData(game)) return state.SkipWithError("the hub did not load");
    const Ref<SceneObject> status = game.Find("PvpArenaStatusView");
    pvp::LeagueProgressBarView& bar =
        status->GetComponent<pvp::PvpArenaStatusViewFactory>()->GetLeagueProgressBarView();
    const pvp::LeagueProgressProvider progress(Hub().GetLeagueProgressDataFetcher());
    const pvp::FeatureNameLocalizationProvider featureNames;
    const pvp::LeagueSpriteProvider leagueSprites;
    const pvp::FeatureSpriteProvider featureSprites;
    const pvp::CurrencySpriteProvider currencySprites;
    const pvp::DiamondUiMultiplier diamonds(App::UiHardCurrencyMultiplier());
    const pvp::SoftCurrencyRewardMultiplier softCurrency(App::IapSoftCurrencyMultiplier());
    // The bar's onboarding is done for a player at 1,250 trophies, and nothing presses a locked feature here.
    DoneStep firstReward;
    DoneStep firstBestOf3;
    DoneStep secondBestOf3;
    pvp::FeatureLockedInteraction gearsLocked;
    pvp::FeatureLockedInteraction arenaChallengeLocked;
    pvp::FeatureLockedInteraction weeklyLocked;
    pvp::LeagueProgressBarPresenter presenter(bar, featureNames, progress, leagueSprites, featureSprites,
                                              currencySprites, diamonds, softCurrency, firstReward, firstBestOf3,
                                              secondBestOf3, gearsLocked, arenaChallengeLocked, weeklyLocked);
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        presenter.Present();
        game.Frames(1);
    }
    for (auto _ : state) {
        const Wall::time_point start = Wall::now();
        presenter.Present();
        const double present = MillisecondsSince(start);
        const drive::FrameStats frame = game.Stats(1);
        state.SetIterationTime(present / 1000 + frame.logicMilliseconds / 1000);
        state.counters["present_ms"] = present;
        state.counters["next_frame_logic_ms"] = frame.logicMilliseconds;
    }
    state.counters["objects_under_bar"] = ObjectsUnder(bar.GetTransform());
    presenter.Dispose();
}
BENCHMARK(RedrawingTheLeagueBar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::Times(20));

/// A look-up in each of the hub's asset tables, as the bar, the popups and the ranking rows make them.
void AssetTableLookUps(benchmark::State& state) {
    Session session;
    const pvp::LeagueSpriteProvider leagues;
    const pvp::LeagueBigSpriteProvider bigLeagues;
    const pvp::FeatureSpriteProvider features;
    const pvp::CurrencySpriteProvider currencies;
    const pvp::RankingSpriteProvider medals;
    const pvp::ClanSpriteProvider clans;
    int next = 0;
    std::size_t found = 0;
    bench::CountAllocations(state, [&] {
        const auto league = static_cast<pvp::LeagueType>(next % 7);
        found += leagues.GetLeagueSprite(league).has_value();
        found += leagues.GetDivisionSprite(static_cast<pvp::LeagueDivisionType>(next % 5 + 1)).has_value();
        found += bigLeagues.GetLeagueSprite(league).has_value();
        benchmark::DoNotOptimize(bigLeagues.GetCloudGradient(league));
        found += features.GetFeatureIconSprite(static_cast<pvp::UnlockableFeature::FeatureType>(next % 3)).has_value();
        found += currencies.GetCurrencySprite(store::CurrencyType::SoftCurrency, pvp::CurrencySpriteType::IconRegular)
                     .has_value();
        found += medals.GetRankingMedalSprite(next % 4 + 1).has_value();
        found += clans.GetClanSprite(static_cast<clans::ClanEmblem>(next % 10 + 1)).has_value();
        ++next;
    });
    state.counters["found_per_lookup_round"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(AssetTableLookUps)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace karvex
