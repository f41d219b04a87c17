#pragma once

#include <string>
#include <string_view>

#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"
#include "support/game/game_test.h"

namespace karvex::shooting {

/// Plays shipped missions with the shipped rig.
class ShootingTest : public GameTest {
protected:
    /// Gets as far as sniping.
    void Begin(std::string_view mission, const std::string& weaponName = "Kestrel") {
        CreateApp();
        SkipTo({.primaryMissions = 3});
        const auto weapon = Resources::Load<weapons::WeaponData>("weapons/" + weaponName);
        weapon->SetAmount(1);
        App::User().SetSelectedWeapon(weapon);
        Play(*App::User().Regions().FindUniqueIdLevel(mission));
        Game().Wait("Start");
        Game().Seconds(1);
        Game().Tap("Start");
        Game().Seconds(1);
    }

    static level::LevelController& Level() { return *level::LevelController::Instance(); }
    static CharacterShooter& Shooter() { return *Level().Player(); }
    static CameraMovement& View() { return *Shooter().CameraMovement(); }

    void ZoomIn() {
        for (int step = 0; step < 5; ++step) Game().PressKey(Key::W);
        Game().Seconds(0.5);
    }

    /// Holds the view on a point, without sway.
    void PointAt(Vector3 point) {
        View().SetOverrideMove(point);
        Game().Frames(2);
    }

    /// Allows for drop and drift. What the centre rests on changes the measured distance, so it takes a few
    /// corrections.
    void HoldMarksOn(Vector3 target) {
        const Camera& camera = *View().Camera();
        Vector3 aimPoint = target;
        for (int correction = 0; correction < 8; ++correction) {
            PointAt(aimPoint);
            const Vector2 mark = camera.PixelRect().Center() + Shooter().SightControl()->GetShootOffset();
            aimPoint += target - camera.ScreenToWorldPoint(Vector3::From(mark, camera.WorldToScreenPoint(target).z));
        }
    }

    /// A level line through empty air, where a shot disturbs nobody.
    static Vector3 Ahead(float metres) { return View().GetTransform().Position() + Vector3{0, 0.001F, metres}; }

    /// Somebody whose chest is on that line for the next few frames.
    static world::Person& PlacePerson(float metres, float aside = 0) {
        return *Place("people/Passerby", Ahead(metres) + Vector3{aside, -1.25F, 0}).GetComponent<world::Person>();
    }

    static SceneObject& Place(const std::string& templateName, Vector3 position) {
        return *Instantiate(Resources::Load<SceneObject>(templateName), position, Quaternion::Identity);
    }

    world::Person& PersonNamed(std::string_view name) { return *Game().Wait(name)->GetComponent<world::Person>(); }
};

}  // namespace karvex::shooting
