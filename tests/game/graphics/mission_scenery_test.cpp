#include <cstdlib>

#include "engine/content/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "game/campaign/model/region_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "support/game/game_test.h"

namespace karvex::graphics {
namespace {

using app::App;

/// The scenery effects that the shipped missions place, played from the mission's start.
class MissionScenery : public GameTest {
protected:
    void PlayMission(Progress progress, std::string_view level) {
        Boot(progress);
        Play(*App::User().Regions().FindUniqueIdLevel(level));
        Game().Wait("Briefing/Start");
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }

    /// Into the folder that KARVEX_SHOTS names, when it is set.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(MissionScenery, PortSorrelsHarbourWaterMovesWithItsClock) {
    PlayMission({.region = 1, .primaryMissions = 3}, "SeaBreeze");
    const float before = Shader::Globals().GetFloat("_TimeInput");
    Game().Seconds(2);
    EXPECT_GT(Shader::Globals().GetFloat("_TimeInput"), before);
    EXPECT_TRUE(Game().Find("Sea")->GetComponent<Renderer>()->Enabled());
    Shot("harbour_water");
}

TEST_F(MissionScenery, TheCrosswindsMotesDriftFasterInItsWind) {
    PlayMission(Veteran, "Crosswind");
    const Ref<Renderer> motes = Game().Find("Motes")->GetComponent<Renderer>();
    ASSERT_TRUE(motes->GetSceneObject().ActiveSelf());
    Game().Seconds(1);
    // The wind of 2 adds a fiftieth of its strength to the drift of the motes' shared material.
    EXPECT_NEAR(motes->SharedMaterial()->GetFloat("_ParticleSpeed"), 0.15F + 0.02F, 1e-4);
    Game().Aim("Motes");
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    Shot("crosswind_motes");
}

TEST_F(MissionScenery, NightShiftsRoofsCarryWarningLampsThatGlowAboveTheLowestTier) {
    Boot(Veteran);
    App::Quality().SetQuality(KarvexBaseQuality::High, true);
    Play(*App::User().Regions().FindUniqueIdLevel("NightShift"));
    Game().Wait("Briefing/Start");
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    const Ref<SceneObject> lamp = Game().Find("RoofLamps/Lamp2");
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(lamp->GetTransform().Find("Plain")) << "the plain bulb is for the lowest tier";
    const Ref<Transform> halo = lamp->GetTransform().Find("Glowing/Halo");
    ASSERT_TRUE(halo);
    Game().Aim("RoofLamps/Lamp2", {0, -120});
    Game().Seconds(1);
    // The halo is turned to the camera, and breathes.
    EXPECT_LT(Quaternion::Angle(halo->Rotation(), Camera::Main()->GetTransform().Rotation()), 0.01F);
    const float alpha = halo->GetComponent<Renderer>()->MaterialAt(0).MainColor().a;
    Game().Seconds(1);
    EXPECT_NE(halo->GetComponent<Renderer>()->MaterialAt(0).MainColor().a, alpha);
    // And keeps its size on the screen: the farther lamp's halo is larger in the world by as much as it is farther.
    Game().Stats(1);
    const Ref<Transform> farHalo = Game().Find("RoofLamps/Lamp5")->GetTransform().Find("Glowing/Halo");
    ASSERT_TRUE(farHalo);
    const Vector3 eye = Camera::Main()->GetTransform().Position();
    EXPECT_NEAR(farHalo->LocalScale().x / Vector3::Distance(eye, farHalo->Position()),
                halo->LocalScale().x / Vector3::Distance(eye, halo->Position()), 1e-4);
    EXPECT_GT(farHalo->LocalScale().x, halo->LocalScale().x);
    Shot("night_roof_lamps");
}

// The rainy mission wets the city: its replacer swaps the city's paint, found by name in the renderers that the city
// lists, for the wet paint. The paint is the city model's own, which the next mission shows too: in the dry it has its
// own colours again.
TEST_F(MissionScenery, TheRainWetsTheCitysPaintAndTheNextMissionHasItsOwnPaintAgain) {
    Boot(Veteran);
    const Ref<Material> wet = Resources::Load<Material>("cities/WetPaint");
    const Ref<Material> model = Resources::Load<Material>("cities/GreywaterModel#Paint");
    ASSERT_TRUE(wet && model);
    const Color day = model->MainColor();
    ASSERT_NE(day, wet->MainColor());
    const auto blockPaint = [this] {
        return Game().Find("City/Block 0 0")->GetComponent<Renderer>()->SharedMaterial();
    };

    Play(*App::User().Regions().FindUniqueIdLevel("PowderKeg"));
    Game().Wait("Briefing/Start");
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    const Ref<Material> paint = blockPaint();
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->Name(), "Paint") << "changed in place";
    EXPECT_EQ(paint->GetShader().Name(), wet->GetShader().Name());
    EXPECT_EQ(paint->MainColor(), wet->MainColor());
    EXPECT_FLOAT_EQ(paint->GetFloat("_Gloss"), 0.35F);
    Shot("wet_paint");

    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    Game().Wait("Briefing/Start");
    EXPECT_EQ(blockPaint()->MainColor(), day);
    EXPECT_FLOAT_EQ(blockPaint()->GetFloat("_Gloss"), 0);
}

TEST_F(MissionScenery, ASunsetsCloudsKeepRoundTheCameraAndTurnSlowly) {
    PlayMission(Veteran, "LastCrossing");
    const Ref<Transform> clouds = &Game().Find("Clouds")->GetTransform();
    const Quaternion before = clouds->Rotation();
    Game().Seconds(2);
    Game().Stats(1);
    EXPECT_LT(Vector3::Distance(clouds->Position(), Camera::Main()->GetTransform().Position()), 0.01F);
    EXPECT_NEAR(Quaternion::Angle(before, clouds->Rotation()), 0.7F, 0.05F);
    Game().Drag("AimArea", {0, 300});
    Game().Seconds(1);
    Shot("sunset_clouds");
}

TEST_F(MissionScenery, RainFollowsTheWindOfItsMission) {
    PlayMission(Veteran, "PowderKeg");
    const Ref<ParticleSystem> drops = Game().Find("Rain/Drops")->GetComponent<ParticleSystem>();
    Game().Seconds(2);
    // A calm mission leaves the designer's speeds as they were.
    EXPECT_FLOAT_EQ(drops->startSpeed.min, 20);
    EXPECT_FLOAT_EQ(drops->startSpeed.max, 25);
    Shot("powder_keg_rain");
}

}  // namespace
}  // namespace karvex::graphics
