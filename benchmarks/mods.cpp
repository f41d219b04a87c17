#include <benchmark/benchmark.h>

#include "allocations/allocation_counter.h"
#include "engine/widgets/widget_system.h"
#include "game/app/app_state.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_tiles.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "once.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

/// A campaign mission played as a tournament's, with a mod in each of the four slots unless asked for none.
class TournamentSession : public GameTest {
public:
    explicit TournamentSession(bool withMods = true) {
        Boot(Veteran, {.offline = true});
        gear::GearManager& gear = App::GearManager();
        for (const char* id : {"6ea20010", "6ea20011"}) {
            gear.AddOwnedGear(*gear.GetGearFromId(id));
            gear.EquipGear(gear.GetGearFromId(id));
        }
        mods::ModManager& mods = App::ModManager();
        mods.RefreshAvailableModsList();
        for (const char* id : {"mod_evenmorebullets", "mod_morebullets", "mod_arstabilizer", "mod_increasezoom"}) {
            if (!withMods) break;
            mods.AddOwnedMod(*mods.GetModFromId(id), 3, 0);
            mods.EquipMod(mods.OwnedMods().back(), true, true);
        }
        campaign::LevelData& level = *App::User().Regions().FindUniqueIdLevel("RushHour");
        level.SetLevelType(campaign::LevelType::WorldTour);
        App::SetCurrentGameMode(app::GameMode::ZivazAru);
        App::User().RefillEnergy();
        Play(level);
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }
    void TestBody() override {}
    void Frame() { Game().Frames(1); }
};

/// What the shooting code pays each time it reads the weapon's parameters in a tournament mission, with four mods,
/// and beside it with none (`/0`).
void ReadUpgradedParamsWithFourMods(benchmark::State& state) {
    TournamentSession session(state.range(0) > 0);
    const Ref<weapons::WeaponData> weapon = level::LevelController::Instance()->PlayerWeapon();
    state.counters["equipped"] = static_cast<double>(App::ModManager().EquippedMods().size());
    state.counters["clip"] = weapon->UpgradedParams().ClipSize();
    bench::CountAllocations(state, [&] { benchmark::DoNotOptimize(weapon->UpgradedParams().ClipSize()); });
}
BENCHMARK(ReadUpgradedParamsWithFourMods)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);

/// The allocations of one frame of sniping in a tournament mission, with no mods (0) and with four (4): what the
/// mods allocate is the difference.
void SnipingFrameAllocations(benchmark::State& state) {
    TournamentSession session(state.range(0) > 0);
    state.counters["equipped"] = static_cast<double>(App::ModManager().EquippedMods().size());
    bench::CountAllocations(state, [&] { session.Frame(); });
}
BENCHMARK(SnipingFrameAllocations)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(bench::Times(120));

/// The mod store's owned grid with 50 tiles, every tile drawn again and the grid laid out: what a change of the
/// collection costs the frame it shows in.
class ModStoreSession : public menus::MenusTest {
public:
    ModStoreSession() {
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        App::User().SetHasSeenModsTutorial(true);
        mods::ModManager& mods = App::ModManager();
        mods.RefreshAvailableModsList();
        // Upgradable mods of one kind merge into one entry; copies of timed mods at each level are entries of their
        // own.
        for (const char* id :
             {"mod_evenmorebullets", "mod_arstabilizer", "mod_rapidfire", "mod_extradamage", "mod_splitshot"}) {
            for (int level = 1; level <= 10; ++level) mods.AddOwnedMod(*mods.GetModFromId(id), level, 0);
        }
        Open(menus::MenusScreen::ModStore);
        Game().Seconds(2);
    }
    void TestBody() override {}
    using GameTest::Game;
};

void RedrawTheOwnedGridOf50Tiles(benchmark::State& state) {
    ModStoreSession session;
    std::vector<Ref<mods::ModOwnedUI>> tiles = FindObjectsOfType<mods::ModOwnedUI>();
    std::erase_if(tiles, [](const Ref<mods::ModOwnedUI>& tile) { return !tile->GetSceneObject().ActiveInHierarchy(); });
    state.counters["tiles"] = static_cast<double>(tiles.size());
    for (auto _ : state) {
        for (const Ref<mods::ModOwnedUI>& tile : tiles) tile->SetUpUI();
        WidgetSystem::UpdateNow();
    }
}
BENCHMARK(RedrawTheOwnedGridOf50Tiles)->Unit(benchmark::kMillisecond)->Apply(bench::ForTwoSeconds);

}  // namespace
}  // namespace karvex
