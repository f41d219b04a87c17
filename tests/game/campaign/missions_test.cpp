

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/camera/sight_control.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::campaign {
namespace {

using app::App;

/// What to shoot, in order, and how long to wait before each shot.
struct Solution {
    const char* level;
    std::vector<const char*> shots;
    float pause = 1.6F;
};

/// The journeys play the first city; these are the missions that they do not reach.
const Solution Solutions[] = {
    {"MarketDay", {"Collector1/Head", "Collector2/Head"}},
    {"Harbourmaster", {"Hitman/Head"}},
    {"Siesta", {"Heavy1/Head", "Heavy2/Head"}},
    {"SaltAndFire", {"Barrel"}, 0},
    {"SeaBreeze", {"Signalman/Head"}},
    {"NightTide", {"Docker0/Head", "Docker0/Head", "Docker0/Head", "Docker0/Head"}, 7.3F},
    {"TheAdmiral", {"Guard/Head", "Admiral/Head"}},
    {"PortSorrelBounties", {"Smuggler/Head"}},
};

class ShippedMission : public GameTest, public testing::WithParamInterface<Solution> {
protected:
    static void Equip(std::string_view name) {
        auto* weapon = App::User().Inventory().FindUniqueId(name).As<weapons::WeaponData>();
        weapon->SetAmount(1);
        App::User().SetSelectedWeapon(weapon);
    }

    /// The drop depends on the distance under the reticle, so the aim is corrected a few times.
    void Shoot(std::string_view name) {
        Game().Aim(name);
        const Ref sight = FindObjectOfType<shooting::SightControl>();
        for (int correction = 0; correction < 2 && sight->GetShootOffset() != Vector2(); ++correction) {
            Game().Aim(name, sight->GetShootOffset());
        }
        Game().PressKey(Key::Space);
    }
};

TEST_P(ShippedMission, CanBeWon) {
    Boot({.region = 1, .primaryMissions = 3});
    Equip("Peregrine");
    Play(*App::User().Regions().FindUniqueIdLevel(GetParam().level));
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    Game().Drag("ZoomArea", {0, 260});
    for (const char* target : GetParam().shots) {
        Game().Seconds(GetParam().pause);
        Shoot(target);
    }
    // The won screen may come under the headshot challenge's popup or a level-up.
    EXPECT_TRUE(Game().RunUntil(
        [] { return level::LevelController::Instance()->MissionResult() == level::MissionResultState::Win; }, 15));
    EXPECT_TRUE(Game().RunUntil([&] { return bool(Game().Find("WinChooser")); }, 15));
}

INSTANTIATE_TEST_SUITE_P(Campaign, ShippedMission, testing::ValuesIn(Solutions),
                         [](const auto& info) { return info.param.level; });

}  // namespace
}  // namespace karvex::campaign
