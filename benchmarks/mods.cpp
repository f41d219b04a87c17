#include <benchmark/benchmark.h>

#include "game/app/app_state.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/model/mod_manager.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex {
namespace {

/// A campaign mission played as a tournament's, with a mod in each of the four slots.
class TournamentSession : public GameTest {
public:
    TournamentSession() {
        Boot(Veteran, {.offline = true});
        gear::GearManager& gear = App::GearManager();
        for (const char* id : {"6ea20010", "6ea20011"}) {
            gear.AddOwnedGear(*gear.GetGearFromId(id));
            gear.EquipGear(gear.GetGearFromId(id));
        }
        mods::ModManager& mods = App::ModManager();
        mods.RefreshAvailableModsList();
        for (const char* id : {"mod_evenmorebullets", "mod_morebullets", "mod_arstabilizer", "mod_increasezoom"}) {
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
};

/// What the shooting code pays each time it reads the weapon's parameters in a tournament mission.
void ReadUpgradedParamsWithFourMods(benchmark::State& state) {
    TournamentSession session;
    const Ref<weapons::WeaponData> weapon = level::LevelController::Instance()->PlayerWeapon();
    state.counters["equipped"] = static_cast<double>(App::ModManager().EquippedMods().size());
    state.counters["clip"] = weapon->UpgradedParams().ClipSize();
    for (auto _ : state) benchmark::DoNotOptimize(weapon->UpgradedParams().ClipSize());
}
BENCHMARK(ReadUpgradedParamsWithFourMods)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvex
