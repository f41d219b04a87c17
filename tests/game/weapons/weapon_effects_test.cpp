#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/game/menus_test.h"

namespace karvex::weapons {
namespace {

using menus::MenusScreen;

class WeaponEffects : public menus::MenusTest {
protected:
    void Shot(const char* name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::filesystem::path(folder) / name);
    }

    /// Brings the weapon's model onto the arsenal's stand, as a tap on its card does.
    Ref<SceneObject> ShowInArsenal(const std::string& name) {
        Shell().ViewPresenter().WindowFactory().Get<Arsenal>()->SelectAndCenterToWeapon(
            *Resources::Load<WeaponData>("weapons/" + name));
        return Game().Wait(name + "Store");
    }

    /// Which of the festive rifle's lights are on, as a row of 0s and 1s.
    std::string Lights(const Ref<SceneObject>& model) {
        std::string row;
        for (int index = 0; index < 10; ++index) {
            const Ref<Transform> light = model->GetTransform().FindDescendant("Light" + std::to_string(index));
            row += light && light->GetSceneObject().ActiveSelf() ? '1' : '0';
        }
        return row;
    }
};

TEST_F(WeaponEffects, TheDragonRifleRoarsInTheArsenalAndTheFestiveRiflesLightsChaseAlongIt) {
    Boot({.primaryMissions = 5});
    Open(MenusScreen::Arsenal);
    const Ref<SceneObject> dragon = ShowInArsenal("Wyvern");
    const Ref<Transform> roar = dragon->GetTransform().FindDescendant("Roar");
    ASSERT_TRUE(roar);
    AudioSource& source = *roar->GetComponent<AudioSource>();
    EXPECT_TRUE(source.IsPlaying(*Resources::Load<AudioClip>("Sounds/dragon_roar")));
    Shot("arsenal_dragon.png");

    // Another rifle takes its place, and the roar stops with its model.
    const Ref<SceneObject> festive = ShowInArsenal("Snowy");
    EXPECT_FALSE(source.IsPlaying());
    // The lights fill from the first, then the odd and the even ones blink in turn, over and over.
    std::set<std::string> seen;
    for (int step = 0; step < 90; ++step) {
        seen.insert(Lights(festive));
        Game().Seconds(0.1);
    }
    EXPECT_TRUE(seen.contains("0101010101"));
    EXPECT_TRUE(seen.contains("1010101010"));
    EXPECT_TRUE(seen.contains("1111100000"));
    EXPECT_TRUE(seen.contains("1000000000"));
    Shot("arsenal_festive.png");

    // With the sound effects off, the dragon keeps quiet.
    App::SetAudioEnabled(false);
    EXPECT_FALSE(
        ShowInArsenal("Wyvern")->GetTransform().FindDescendant("Roar")->GetComponent<AudioSource>()->IsPlaying());
    App::SetAudioEnabled(true);
}

// The arsenal lists the launcher and the crossbow among the special weapons: the launcher with a grenade in its tube,
// the crossbow drawn, with its bolt on the rail.
TEST_F(WeaponEffects, TheSpecialWeaponsStandLoadedInTheArsenal) {
    Boot({.primaryMissions = 5});
    Open(MenusScreen::Arsenal);
    Shell().ViewPresenter().WindowFactory().Get<Arsenal>()->SetShowSpecial(true);
    const Ref<SceneObject> launcher = ShowInArsenal("Shrike");
    EXPECT_TRUE(launcher->GetTransform().FindDescendant("Projectile")->GetSceneObject().ActiveInHierarchy());
    Shot("arsenal_launcher.png");
    const Ref<SceneObject> crossbow = ShowInArsenal("Kite");
    const Transform& model = crossbow->GetTransform();
    EXPECT_TRUE(model.FindDescendant("BowLoaded")->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(model.FindDescendant("BowUnloaded")->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(model.FindDescendant("CrossbowBolt")->GetSceneObject().ActiveInHierarchy());
    Shot("arsenal_crossbow.png");
}

TEST_F(WeaponEffects, TheDragonRifleIsSilentOutsideTheArsenal) {
    Boot({.primaryMissions = 5});
    const Ref<WeaponData> dragon = Resources::Load<WeaponData>("weapons/Wyvern");
    dragon->SetAmount(1);
    App::User().SetSelectedWeapon(dragon);
    Open(MenusScreen::Upgrades);
    const Ref<SceneObject> model = Game().Wait("WyvernStore");
    EXPECT_FALSE(model->GetTransform().FindDescendant("Roar")->GetComponent<AudioSource>()->IsPlaying());
}

}  // namespace
}  // namespace karvex::weapons
