/*
 * Checks scenery components by the values they leave behind rather than by pictures. Objects are
 * spawned from scene text, frames are stepped with chosen lengths, and the results are read from
 * renderers, materials, shader globals or the log. The fixture's pretend level supplies the wind
 * and the player's object that some components read. Shared materials are assets that outlive a
 * scene, so several tests destroy the component that changed one and check that its old values
 * return. The rest covers blob shadows, occlusion cells, shadow probes, camera stacks, mesh tools
 * and fades, with expected figures that follow from the scene text.
 */
#include <fmt/core.h>
#include <cmath>

#include "base/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/graphics/effects/bill_board.h"
#include "game/graphics/effects/fireworks_and_confetti_vfx.h"
#include "game/graphics/effects/glow.h"
#include "game/graphics/effects/material_animators.h"
#include "game/graphics/effects/screen_fitting.h"
#include "game/graphics/effects/sinking_particles_animator.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/rendering/blob_shadow.h"
#include "game/graphics/rendering/camera_stack.h"
#include "game/graphics/rendering/command_buffer_service.h"
#include "game/graphics/rendering/material_tools.h"
#include "game/graphics/rendering/occlusion.h"
#include "game/graphics/rendering/shadow_probe.h"
#include "game/graphics/rendering/wound_projector.h"
#include "game/graphics/tools/splines.h"
#include "support/engine/engine_test.h"
#include "support/game/pretend_level.h"

namespace karvex::graphics {
namespace {

class Scenery : public EngineTest {
protected:
    PretendLevel level;
};

TEST_F(Scenery, ABlobLiesOnTheGroundFadesWithHeightAndHidesOverAGap) {
    // A collider one unit high, centred at -0.5, has its top at y = 0, so the ground is level with
    // the origin and reaches 2 units to each side.
    Spawn(R"({"BoxCollider": {"center": [0, -0.5, 0], "size": [4, 1, 4]}})");
    // The renderer handed back is the child's, so its parent is the object that stands 0.48 above
    // the ground.
    auto& blob = Spawn<MeshRenderer>(
        R"({"position": [0, 0.48, 0], "children": {"Blob": {"base": "effects/BlobShadow", "BlobShadow": {"_maxDistance": 2}}}})");
    Step();
    // The blob is laid 0.08 above the ground, however high its parent stands.
    EXPECT_NEAR(blob.GetTransform().Position().y, 0.08, 1e-3);
    EXPECT_NEAR(blob.Properties().GetFloat("_Alpha"), 0.25, 1e-3);
    // x = 9 is beyond the collider's edge at 2. With no ground below, the blob is hidden rather
    // than left hanging.
    blob.GetTransform().Parent()->SetPosition({9, 0.48F, 0});
    Step();
    EXPECT_FALSE(blob.Enabled());
}

TEST_F(Scenery, EveryoneStandsOnABlobShadow) {
    Spawn(R"({"BoxCollider": {"center": [0, -0.5, 0], "size": [20, 1, 20]}})");
    for (const char* person : {"people/Passerby", "people/Bystander", "people/Target", "people/Gunman"}) {
        SceneObject& placed = Spawn(fmt::format(R"({{"base": "{}", "position": [2, 0, 3]}})", person));
        Step();
        const Ref<Transform> blob = placed.GetTransform().Find("Blob");
        ASSERT_TRUE(blob) << person;
        EXPECT_TRUE(blob->GetComponent<Renderer>()->Enabled()) << person;
        EXPECT_TRUE(Vector3::Approximately(blob->Position(), {2, 0.08F, 3})) << person;
        // Each person is removed before the next is placed on the same spot.
        DestroyImmediate(placed);
    }
    // The arena's opponent is the exception and is spawned without a blob of its own.
    EXPECT_FALSE(Spawn(R"({"base": "pvp/ArenaOpponent"})").GetTransform().Find("Blob"));
}

TEST_F(Scenery, WeakDevicesMoveOneBlobInEachFrame) {
    // There is no ground in this scene, so a blob hides as soon as it has its turn. Which renderer
    // is off therefore tells which blob was updated: the first in one frame, the second in the
    // next.
    KarvexQualitySettings::InForce().SetQuality(KarvexBaseQuality::Low, true);
    const auto& first = Spawn<MeshRenderer>(R"({"base": "effects/BlobShadow"})");
    const auto& second = Spawn<MeshRenderer>(R"({"base": "effects/BlobShadow"})");
    Step();
    EXPECT_FALSE(first.Enabled());
    EXPECT_TRUE(second.Enabled());
    Step();
    EXPECT_FALSE(second.Enabled());
}

TEST_F(Scenery, DaytimeColoursWaitForTheLightAndWindDrivesParticles) {
    level.wind = 10;
    auto& smoke = Spawn<ParticleSystem>(
        R"({"ParticleSystem": {"emissionRate": 10, "maxParticles": 50, "startSpeed": [20, 25]}, "ChangeParticleEmissionDueWind": {},
        "ChangeParticleColorDueDaytime": {"sunsetInitialColor": "#ff0000"}})");
    // The daytime is spawned after the smoke, which must take its colour at that moment, without a
    // step in between.
    Spawn(R"({"children": {"CitySunset": {"base": "daytime/CitySunset"}}})");
    EXPECT_EQ(smoke.startColor, Color::Red);
    StepSeconds(2.5F);
    // A wind of 10 multiplies the rate by 1.5, from 10 to 15, but raises the limit on particles by
    // just one.
    EXPECT_FLOAT_EQ(smoke.emissionRate, 15);
    EXPECT_EQ(smoke.maxParticles, 51);
    // The wind speeds up what the designer set rather than replacing it.
    EXPECT_FLOAT_EQ(smoke.startSpeed.min, 30);
    EXPECT_FLOAT_EQ(smoke.startSpeed.max, 37.5F);
    // The pretend level's name is not on the list, so the object goes off.
    EXPECT_FALSE(Spawn(R"({"FilterByLevel": {"levelNames": ["Day", "Night"]}})").ActiveSelf());
}

TEST_F(Scenery, WindAgainstTheViewThinsParticlesWithoutTakingAnyAway) {
    // The rate fits 10 * (1 + wind / 20): 10, 15, 5 and -5, so a strong headwind takes it below
    // zero and it is not clamped. The limit moves by wind / 20 rounded up: 0.5 adds 1, -0.5 adds
    // nothing and -1.5 takes 1 away.
    const struct {
        float wind;
        float rate;
        int most;
    } cases[] = {{0, 10, 50}, {10, 15, 51}, {-10, 5, 50}, {-30, -5, 49}};
    for (const auto& [wind, rate, most] : cases) {
        // Set before the smoke is spawned, so that it knows no other wind.
        level.wind = wind;
        auto& smoke = Spawn<ParticleSystem>(
            R"({"ParticleSystem": {"emissionRate": 10, "maxParticles": 50}, "ChangeParticleEmissionDueWind": {}})");
        StepSeconds(1.5F);
        EXPECT_FLOAT_EQ(smoke.emissionRate, rate) << wind;
        EXPECT_EQ(smoke.maxParticles, most) << wind;
        // Removed so that each case starts with a fresh system at the designer's values.
        DestroyImmediate(smoke.GetSceneObject());
    }
}

TEST_F(Scenery, ADaytimeOfAnotherNameHidesTintedPropsAndGreysParticles) {
    // A named asset, so that the test can load the shared material again and see what was done to
    // it.
    AddResource("Haze", R"({"type": "Material", "shader": "VolumeParticles", "values": {"_TintColor": "#ffffff"}})");
    SceneObject& haze = Spawn(R"({"MeshRenderer": {"material": "Haze"},
        "ChangeMaterialColorDueDaytime": {"sunsetInitialColor": "#ff0000"}})");
    auto& smoke = Spawn<ParticleSystem>(
        R"({"ParticleSystem": {}, "ChangeParticleColorDueDaytime": {"sunsetInitialColor": "#ff0000"}})");
    // Names are matched exactly: a letter in another case is another daytime.
    Spawn(R"({"children": {"Citysunset": {"RenderSettingsAdditive": {}}}})");
    EXPECT_FALSE(haze.ActiveSelf());
    // The object is hidden and its shared material is turned black as well, although a sunset
    // colour was given.
    EXPECT_EQ(Resources::Load<Material>("Haze")->GetColor("_TintColor"), Color::Black);
    // Particles are not hidden but turn to an opaque middle grey.
    EXPECT_EQ(smoke.startColor, (Color{0.5F, 0.5F, 0.5F, 1}));
}

TEST_F(Scenery, TheWaterClockStartsAgainFromNothing) {
    Spawn(R"({"WaterAnim": {"_speed": 1, "_currentTime": 0.9995}})");
    // 0.9995 + 0.001 passes 1, and the clock goes to 0 rather than keeping the extra 0.0005.
    Step(0.001F);
    EXPECT_EQ(Shader::Globals().GetFloat("_TimeInput"), 0);
    Step(0.25F);
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_TimeInput"), 0.25F);
}

TEST_F(Scenery, RainStandsAheadOfThePlayerAtAFixedHeightAlongHisFlattenedView) {
    Transform& player = level.LevelObject().GetTransform();
    // Pitch 30 looks down and yaw 90 turns the view along x, so the flattened view is (cos 30, 0,
    // 0) and the rain stands at about x = 3 + 39. The player's height of 5 must not show in the
    // result.
    player.SetPositionAndRotation({3, 5, 1}, Quaternion::Euler(30, 90, 0));
    const SceneObject& rain = Spawn(R"({"RaindropsPosition": {}})");
    Step();
    const Vector3 at = rain.GetTransform().Position();
    EXPECT_NEAR(at.y, 0.21, 1e-4);
    // A player who looks down has the rain nearer: the flattened view keeps its shortened length.
    EXPECT_NEAR(Vector3::Distance(at.WithY(0), {3, 0, 1}), 45 * std::cos(30 * DegreesToRadians), 1e-3);
    // For its own facing the rain uses the flattened view at full length, unlike for its distance.
    EXPECT_TRUE(Vector3::Approximately(rain.GetTransform().Forward(), player.Forward().WithY(0).Normalized()));
    EXPECT_TRUE(Vector3::Approximately((at - player.Position()).WithY(0).Normalized(), rain.GetTransform().Forward()));
}

TEST_F(Scenery, WindOutsideALevelLeavesTheSharedCloudAsItWas) {
    // Without a running level there is no wind to read, so the component must switch its object
    // off before it writes to the material.
    RunningLevel::Set(nullptr);
    AddResource("Cloud", R"({"type": "Material", "shader": "VolumeParticles", "values": {"_CloudSpeed": 1}})");
    SceneObject& cloud = Spawn(R"({"MeshRenderer": {"material": "Cloud"}, "ChangeSpeedDueWind": {}})");
    const Material& material = *Resources::Load<Material>("Cloud");
    const Color tint = material.GetColor("_TintColor");
    Step();
    EXPECT_FALSE(cloud.ActiveSelf());
    // Nothing was saved, so the clean-up on destruction must not write back values that were never
    // read.
    DestroyImmediate(cloud);
    EXPECT_EQ(material.GetFloat("_CloudSpeed"), 1);
    EXPECT_EQ(material.GetColor("_TintColor"), tint);
}

TEST_F(Scenery, SharedMaterialsAreRestoredWhenTheirChangersGo) {
    level.wind = -30;
    AddResource("Cloud",
                R"({"type": "Material", "shader": "VolumeParticles", "values": {"_CloudSpeed": 1, "_Size": 2}})");
    SceneObject& cloud = Spawn(R"({"MeshRenderer": {"material": "Cloud"}, "ChangeSpeedDueWind": {},
        "MaterialChanger": {"_targetMaterial": "Cloud", "_floatParameters": [{"param": "_Size", "value": 5}]}})");
    const Material& material = *Resources::Load<Material>("Cloud");
    StepSeconds(0.5F);
    // The wind blows at -30, yet the cloud's speed goes up from 1: a wind against the view does
    // not slow it.
    EXPECT_FLOAT_EQ(material.GetFloat("_CloudSpeed"), 1.12F);
    EXPECT_FLOAT_EQ(material.GetColor("_TintColor").r, 1.9F);
    // Both components change the same material, each in different values, and neither undoes the
    // other's work.
    EXPECT_EQ(material.GetFloat("_Size"), 5);
    // The values live in the shared asset, so without this restoration the next scene to use it
    // would start with the changed ones.
    DestroyImmediate(cloud);
    EXPECT_EQ(material.GetFloat("_CloudSpeed"), 1);
    EXPECT_EQ(material.GetFloat("_Size"), 2);
}

TEST_F(Scenery, AChangedShaderAndColourComeBackWhenTheChangerGoes) {
    AddResource("Glass", R"({"type": "Material", "shader": "VolumeParticles", "values": {"_TintColor": "#ff0000"}})");
    // The new shader and the new colour are applied together, and both must be undone together
    // when the object goes.
    SceneObject& pane = Spawn(R"({"MeshRenderer": {"material": "Glass"}, "MaterialChanger": {"_targetMaterial": "Glass",
        "_shader": "Unlit", "_colorParameters": [{"param": "_TintColor", "color": "#0000ff"}]}})");
    const Material& material = *Resources::Load<Material>("Glass");
    Step();
    EXPECT_EQ(material.GetShader().Name(), "Unlit");
    EXPECT_EQ(material.GetColor("_TintColor"), Color::Blue);
    DestroyImmediate(pane);
    EXPECT_EQ(material.GetShader().Name(), "VolumeParticles");
    EXPECT_EQ(material.GetColor("_TintColor"), Color::Red);
}

TEST_F(Scenery, MaterialsAreReplacedByNameAlsoAsCopies) {
    AddResource("Window", R"({"type": "Material"})");
    auto& window = Spawn<MeshRenderer>(
        R"({"MeshRenderer": {"material": "Window"}, "LightmapToTemplate": {"m_RendererInfo": [{"renderer": "."}]},
        "MaterialReplacer": {"materialReplaceList": [{"targetMaterial": "Window", "materialReplacer": {"shader": "Unlit", "color": "#ffff00"}}]}})");
    // The renderer's own copy is taken before the replacement. It must still match the row for the
    // original's name, and it is changed in place, so this reference shows the result.
    const Material& copy = window.OwnMaterial();
    // The replacer reaches renderers through the lists in these components, so one that is not
    // listed there is not visited.
    window.GetComponent<MaterialReplacer>()->ReplaceSceneMaterialData(window.GetComponents<LightmapToTemplate>());
    EXPECT_EQ(copy.GetShader().Name(), "Unlit");
    EXPECT_EQ(copy.MainColor(), Color::Yellow);
}

TEST_F(Scenery, ReplacedSharedMaterialsComeBackWhenTheReplacerGoes) {
    // The city's materials are assets that the next mission draws again: replaced once, they must not stay replaced.
    AddResource("Facade", R"({"type": "Material", "shader": "VolumeParticles", "values": {"_TintColor": "#ff0000"}})");
    // The city and the replacer are separate objects, so the replacer can be destroyed while the
    // city still uses the material.
    SceneObject& city = Spawn(
        R"({"MeshRenderer": {"material": "Facade"}, "LightmapToTemplate": {"m_RendererInfo": [{"renderer": "."}]}})");
    SceneObject& night = Spawn(R"({"MaterialReplacer": {"materialReplaceList": [{"targetMaterial": "Facade",
        "materialReplacer": {"shader": "Unlit", "values": {"_TintColor": "#0000ff"}}}]}})");
    const Material& facade = *Resources::Load<Material>("Facade");
    // Replacing twice keeps the first original, not the replaced one.
    for (int pass = 0; pass < 2; ++pass)
        night.GetComponent<MaterialReplacer>()->ReplaceSceneMaterialData(city.GetComponents<LightmapToTemplate>());
    EXPECT_EQ(facade.GetShader().Name(), "Unlit");
    EXPECT_EQ(facade.GetColor("_TintColor"), Color::Blue);
    // The city is still standing, so the values seen next were put back by the replacer's own end.
    DestroyImmediate(night);
    EXPECT_EQ(facade.GetShader().Name(), "VolumeParticles");
    EXPECT_EQ(facade.GetColor("_TintColor"), Color::Red);
}

TEST_F(Scenery, AMaterialCopyMatchesItsOriginalsRowButAnUnspacedSuffixDoesNot) {
    for (const char* name :
         {"Brick", "Brick (Instance)", "Brick(Instance)", "Brick (Instance) (Instance)", "Brick (Inst (Instance)ance)"})
        AddResource(name, R"({"type": "Material"})");
    // The delimiter json is needed because the names hold a bracket followed by a quote, which
    // would end a plain raw string.
    const auto& replacer = Spawn<MaterialReplacer>(R"json({"MaterialReplacer": {"materialReplaceList": [
        {"targetMaterial": "Brick(Instance)"}, {"targetMaterial": "Brick"}, {"targetMaterial": "Brick"}]}})json");
    // The suffix taken off is " (Instance)" with its space, and repeated ones go together.
    // "Brick(Instance)" has no space, keeps its name and finds row 0. Brick is listed in rows 1
    // and 2, and the first match counts. In the last case, taking the suffix out of the middle
    // leaves "Brick (Instance)", which no row lists, so the answer is -1.
    const struct {
        const char* name;
        int row;
    } cases[] = {{"Brick", 1},
                 {"Brick (Instance)", 1},
                 {"Brick (Instance) (Instance)", 1},
                 {"Brick(Instance)", 0},
                 // The suffix goes once: what closes up around it is not taken for another one.
                 {"Brick (Inst (Instance)ance)", -1}};
    for (const auto& [name, row] : cases)
        EXPECT_EQ(replacer.GetReplaceMaterialIndex(*Resources::Load<Material>(name)), row) << name;
}

TEST_F(Scenery, ShadowMasksComeOnlyWithOneForEachLightmapAndGradingOffClearsItsValues) {
    AddResource("Baked", R"({"type": "Texture2D"})");
    // The text stops just before the shadow masks, and each Spawn below adds its own list and the
    // closing braces. This local hides the fixture's level.
    const std::string level = R"({"children": {"Sun": {"Light": {}}, "CityDay": {"RenderSettingsAdditive": {
        "_sun": "../Sun", "_lightmaps": ["Baked", "Baked", "Baked"], "_shadowMasks": )";
    Spawn(level + R"(["Baked", "Baked"], "_colorGradingEnabled": true, "_colorGradingLUT": "Baked"}}}})");
    ASSERT_EQ(RenderSettings::Current().lightmaps.size(), 3U);
    // Two masks for three lightmaps do not match up, so the third lightmap gets none.
    EXPECT_FALSE(RenderSettings::Current().lightmaps[2].shadowMask);
    EXPECT_TRUE(Shader::Globals().IsKeywordEnabled("_COLOR_GRADING"));
    EXPECT_TRUE(Shader::Globals().GetTexture("_ColorGradingLUT"));

    Spawn(level + R"(["Baked", "Baked", "Baked"], "_colorGradingContribution": 0.5}}}})");
    ASSERT_EQ(RenderSettings::Current().lightmaps.size(), 3U);
    EXPECT_TRUE(RenderSettings::Current().lightmaps[2].shadowMask);
    EXPECT_FALSE(Shader::Globals().IsKeywordEnabled("_COLOR_GRADING"));
    // The scene text asks for 0.5, but with grading off the contribution is written as 0, and the
    // table left by the settings before is cleared too.
    EXPECT_EQ(Shader::Globals().GetFloat("_ColorGradingContribution"), 0);
    EXPECT_FALSE(Shader::Globals().GetTexture("_ColorGradingLUT"));
}

TEST_F(Scenery, AGlowFadesAllTheWayInAndOutToOpaqueBlackAndThenRests) {
    auto& glow = Spawn<GlowObject>(R"({"MeshRenderer": {}, "GlowObject": {"GlowColor": "#ff00ff"}})");
    // Read anew at each call, so the later checks see the current colour.
    const auto glowColor = [&glow] { return glow.GetComponent<Renderer>()->MaterialAt(0).GetColor("_GlowColor"); };
    // Short frames only ever close part of the way.
    glow.Activate();
    // Five seconds in short frames. The colour is then compared exactly, so the fade must end by
    // landing on its target, not by creeping ever closer.
    StepFrames(300, 1 / 60.0F);
    EXPECT_FALSE(glow.Enabled());
    EXPECT_EQ(glowColor(), Color::Magenta);
    glow.Deactivate();
    // One long frame covers the whole way out, and the component rests again in that same frame.
    Step(0.1F);
    EXPECT_FALSE(glow.Enabled());
    EXPECT_EQ(glowColor(), Color::Black);
}

TEST_F(Scenery, ASpriteSheetRunsBackwardsIntoNegativeFrames) {
    // The text is left open at the speed, which each Spawn fills in.
    const std::string sheet =
        R"({"MeshRenderer": {}, "BillBoardSprite": {"_animated": true, "_tilesX": 4, "_tilesY": 2, "_animationSpeed": )";
    const auto& forwards = Spawn<MeshRenderer>(sheet + "97}}");
    const auto& backwards = Spawn<MeshRenderer>(sheet + "-15}}");
    Step(0.1F);
    // 97 * 0.1 = 9.7 gives frame 9, and 9 modulo 8 is 1.
    EXPECT_EQ(forwards.GetComponent<BillBoardSprite>()->CurrentFrame(), 1);
    EXPECT_EQ(forwards.SharedMaterial()->MainTextureOffset(), (Vector2{0.25F, 0}));
    // -15 * 0.1 = -1.5 is cut towards zero to -1, and the remainder keeps its sign, so the frame
    // is not wrapped to 7. The column offset is -1 / 4, and the row stays 0.
    EXPECT_EQ(backwards.GetComponent<BillBoardSprite>()->CurrentFrame(), -1);
    EXPECT_EQ(backwards.SharedMaterial()->MainTextureOffset(), (Vector2{-0.25F, 0}));
}

TEST_F(Scenery, AnObjectWidensWithTheScreenUpToSixteenByNine) {
    auto& camera = Spawn<Camera>(R"({"Camera": {}})");
    auto& scaled = Spawn<FixedHorizontalScale>(R"({"FixedHorizontalScale": {"_size": 2}})");
    // The scale is the size times the aspect, which is capped at 16 / 9. 2000 by 1000 has an
    // aspect of 2 and gives 2 * 1.7778, while 1024 by 768 gives 2 * 1.3333.
    const struct {
        int width, height;
        float scale;
    } screens[] = {{2000, 1000, 3.5555556F}, {1024, 768, 2.6666667F}};
    for (const auto& [width, height, scale] : screens) {
        Screen::SetSize(width, height);
        // Giving the camera makes the object fit itself again at once, with no step needed.
        scaled.SetReferenceCamera(&camera);
        EXPECT_NEAR(scaled.GetTransform().LocalScale().x, scale, 1e-5) << width;
    }
}

TEST_F(Scenery, OcclusionShowsWhatTheCamerasCellLists) {
    auto& occ = Spawn<Occ>(
        R"({"Occ": {"_renderers": ["A", "B"], "_rendererGroups": ["C"], "_totalRenderers": 3, "_grid": {"Width": 3, "Length": 1, "Height": 1},
        "_cells": [{"VisibleList": [1, 4, 7]}, {"HasRef": true, "RefCell": 1}, {"HasRef": true, "VisibleList": [2, 9], "InvisibleList": [4]}]},
        "children": {"A": {"MeshRenderer": {}}, "B": {"MeshRenderer": {}}, "C": {"MeshRenderer": {}, "RendererGroup": {"_renderers": ["."]}}}})");
    // Cell 2 refers to another cell without naming it, so it builds on cell 0: {1, 4, 7} with 2
    // and 9 added and 4 removed.
    EXPECT_EQ(occ.CheckCellVisibility(2), (Occ::Ids{1, 2, 7, 9}));
    // Cell 1 refers to itself, and following that reference must end in an exception, not in an
    // endless loop.
    EXPECT_ANY_THROW(occ.CheckCellVisibility(1));
    Spawn(R"({"tag": "MainCamera", "position": [15, 90, 0], "Camera": {}})");
    Step();
    EXPECT_EQ(occ.CurrentCell(), 2);
    // Ids count the single renderers first and then the groups: A is 0, B is 1 and C is 2. Cell 2
    // lists 1 and 2, so only A goes dark, and ids 7 and 9, which belong to nothing here, do no
    // harm.
    const auto renderers = occ.GetComponentsInChildren<Renderer>();
    EXPECT_FALSE(renderers[0]->Enabled());
    EXPECT_TRUE(renderers[1]->Enabled() && renderers[2]->Enabled());
    // A cell whose references loop hides nothing: the renderers stay as the last cell showed them.
    EXPECT_ANY_THROW(occ.ApplyVisibility(1));
    EXPECT_FALSE(renderers[0]->Enabled());
    EXPECT_TRUE(renderers[1]->Enabled() && renderers[2]->Enabled());
}

TEST_F(Scenery, OcclusionManagesOnlyWhatTheBakeCounted) {
    // Three entries are listed but the bake counted two, so A and B are managed and the group,
    // which would have id 2, is not.
    auto& occ = Spawn<Occ>(
        R"({"Occ": {"_renderers": ["A", "B"], "_rendererGroups": ["C"], "_totalRenderers": 2, "_grid": {"Width": 1, "Length": 1, "Height": 1},
        "_cells": [{"VisibleList": [0, 2]}]},
        "children": {"A": {"MeshRenderer": {}}, "B": {"MeshRenderer": {}}, "C": {"MeshRenderer": {}, "RendererGroup": {"_renderers": ["."]}}}})");
    // The grid has a single cell, which takes in the origin.
    occ.EvaluatePosition({});
    const auto renderers = occ.GetComponentsInChildren<Renderer>();
    EXPECT_TRUE(renderers[0]->Enabled());
    EXPECT_FALSE(renderers[1]->Enabled());
    // The group lies past the bake's count: its id in the list is passed over, and the cell leaves it as it was.
    EXPECT_EQ(occ.RendererCount(), 2);
    EXPECT_TRUE(renderers[2]->Enabled());
    // Switched off by hand, to show that neither turning occlusion off nor applying the cell again
    // switches an unmanaged renderer back on.
    renderers[2]->SetEnabled(false);
    occ.SetOccEnabled(false);
    occ.ApplyVisibility(0);
    EXPECT_FALSE(renderers[2]->Enabled());
}

TEST_F(Scenery, AWoundReachesEveryMaterialOfItsShaderOnTheTargetAndNoOneElse) {
    AddResource("Skin", R"({"type": "Material", "shader": "Lit"})");
    SceneObject& target = Spawn(R"({"MeshRenderer": {"mesh": "Meshes/Box", "material": [{"shader": "Unlit"}, "Skin"]},
        "children": {"Arm": {"MeshRenderer": {"mesh": "Meshes/Box", "material": "Skin"}}}})");
    // Shares the very material asset that the target wears, so a wound written into the asset
    // itself would show up here.
    const auto& bystander = Spawn<MeshRenderer>(R"({"MeshRenderer": {"mesh": "Meshes/Box", "material": "Skin"}})");
    auto& projector = Spawn<WoundProjector>(R"({"WoundProjector": {"targetShader": "Lit"}})");
    // The target is set before the first step, in which the projector looks for its materials.
    projector.targetObject = &target;
    Step();
    const auto renderers = target.GetComponentsInChildren<Renderer>();
    // This material has another shader than the one asked for, and so is left alone.
    EXPECT_EQ(renderers[0]->MaterialAt(0).GetFloat("_WoundEnabled"), 0);
    EXPECT_EQ(renderers[0]->MaterialAt(1).GetFloat("_WoundEnabled"), 1);
    EXPECT_EQ(renderers[1]->MaterialAt(0).GetFloat("_WoundEnabled"), 1);
    EXPECT_EQ(bystander.MaterialAt(0).GetFloat("_WoundEnabled"), 0);
    DestroyImmediate(projector);
    EXPECT_EQ(renderers[0]->MaterialAt(1).GetFloat("_WoundEnabled"), 0);
    EXPECT_EQ(renderers[1]->MaterialAt(0).GetFloat("_WoundEnabled"), 0);

    // Materials that the effect lists itself are wounded as well, with no target to search.
    Spawn(R"({"WoundProjector": {"matchingMaterials": ["Skin"]}})");
    Step();
    // A material listed directly is changed as the shared asset, so here the bystander does show
    // the wound.
    EXPECT_EQ(bystander.MaterialAt(0).GetFloat("_WoundEnabled"), 1);
}

TEST_F(Scenery, OverlayCamerasStackByDepth) {
    const Camera& base = Spawn<Camera>(R"({"Camera": {}, "CameraStackManager": {"BaseCamera": "."}})");
    std::vector<Ref<Camera>> overlays;
    // The first overlay has depth 2 and the other two share depth 1. The stack puts lower depths
    // first and keeps equal ones in the order they were added, hence 1, 2, 0.
    for (const std::string depth : {"2", "1", "1"})
        overlays.emplace_back(&Spawn<Camera>(R"({"OverlayCamera": {}, "Camera": {"depth": )" + depth + "}}"));
    EXPECT_EQ(base.overlayStack, (std::vector{overlays[1], overlays[2], overlays[0]}));
    // Switching an overlay's object off takes it out of the stack without a call to the manager.
    overlays[2]->GetSceneObject().SetActive(false);
    EXPECT_EQ(base.overlayStack, (std::vector{overlays[1], overlays[0]}));

    // A camera added twice leaves once per removal, and a removal of one that is not there still sorts the stack.
    CameraStackManager& manager = *CameraStackManager::Instance();
    manager.AddOverlayCamera(*overlays[0]);
    EXPECT_EQ(base.overlayStack, (std::vector{overlays[1], overlays[0], overlays[0]}));
    manager.RemoveOverlayCamera(*overlays[0]);
    EXPECT_EQ(base.overlayStack, (std::vector{overlays[1], overlays[0]}));
    // Writing the depth alone does not sort the stack. The removal below finds nothing to remove
    // but sorts it, and the overlay with depth 3 moves behind the one with depth 2.
    overlays[1]->depth = 3;
    manager.RemoveOverlayCamera(*overlays[2]);
    EXPECT_EQ(base.overlayStack, (std::vector{overlays[0], overlays[1]}));
}

TEST_F(Scenery, TheAmbientLightReachesTheShadersInTheirOwnOrder) {
    // A gradient gives each channel its constant, its y and its two y-squared terms: red and blue bend, green does not.
    RenderSettings& settings = RenderSettings::Current();
    // The settings are changed before the component first steps, so its first upload already uses
    // the gradient.
    settings.ambientMode = AmbientMode::Gradient;
    settings.ambientSkyColor = {1, 1, 0};
    settings.ambientEquatorColor = {0, 0.5F, 0};
    settings.ambientGroundColor = {1, 0, 0.5F};
    Spawn(R"({"ShootingRangeChallengeSHUtility": {}})");
    Step();
    const PropertyBlock& globals = Shader::Globals();
    // For each channel the y term is (sky - ground) / 2: 0, 0.5 and -0.25. The bend is (sky +
    // ground) / 2 - equator: 1, 0 and 0.25. The constant is the equator plus half the bend: 0.5,
    // 0.5 and 0.125. The squared terms are -1 / 6 of the bend in the quadratic vectors and -1 / 2
    // of it in _AmbientFinal, which holds one channel per axis.
    const struct {
        const char* name;
        Vector4 expected;
    } cases[] = {
        {"_AmbientLinearRed", {0, 0, 0, 0.5F}},         {"_AmbientLinearGreen", {0, 0.5F, 0, 0.5F}},
        {"_AmbientLinearBlue", {0, -0.25F, 0, 0.125F}}, {"_AmbientQuadraticRed", {0, -1 / 6.0F, 0, 0}},
        {"_AmbientQuadraticGreen", {0, 0, 0, 0}},       {"_AmbientQuadraticBlue", {0, -1 / 24.0F, 0, 0}},
        {"_AmbientFinal", {-0.5F, -0.125F, 0, 1}},
    };
    for (const auto& [name, expected] : cases) {
        const Vector4 value = globals.GetVector(name);
        // The index is given with the name, so a failure shows which term is off.
        for (int axis = 0; axis < 4; ++axis) EXPECT_NEAR(value[axis], expected[axis], 1e-6) << name << " " << axis;
    }
}

TEST_F(Scenery, AFireworkIsHeardOnlyAfterItsSystemGains) {
    // No emission and a lifetime of 100 s mean that the number of particles changes only when the
    // test changes it.
    SceneObject& show = Spawn(R"({"AudioSource": {}, "children": {"Rocket": {"ParticleSystem":
        {"loop": false, "emissionRate": 0, "startLifetime": 100, "startSpeed": 0}}},
        "FireworksAndConfettiVFX": {"delayToExplosionSound": 0.25, "fireworkAudioClip": "Sounds/firework",
        "fireworkExplosion": "Sounds/firework_explosion", "fireworkParticles": ["Rocket"], "audioSource": "."}})");
    auto& rocket = *show.GetComponentInChildren<ParticleSystem>();
    AudioSource& audio = *show.GetComponent<AudioSource>();
    const AudioClip& launch = *Resources::Load<AudioClip>("Sounds/firework");
    const AudioClip& bang = *Resources::Load<AudioClip>("Sounds/firework_explosion");
    // Lets the component see the empty system first, so that the three particles count as a gain.
    Step(0.1F);
    rocket.Emit(3);
    Step(0.1F);
    Step(0.1F);
    // The gain has been noticed, but the delay of 0.25 s is not yet over, and the launch clip
    // waits along with the bang.
    EXPECT_FALSE(audio.IsPlaying());
    Step(0.2F);
    EXPECT_TRUE(audio.IsPlaying(launch) && audio.IsPlaying(bang));

    // Particles dying are no birth; the next one is.
    audio.Stop();
    // The count falls from three to none, and half a second, twice the delay, passes in silence.
    rocket.Clear();
    StepSeconds(0.5F, 0.1F);
    EXPECT_FALSE(audio.IsPlaying());
    rocket.Emit(1);
    StepSeconds(0.4F, 0.1F);
    EXPECT_TRUE(audio.IsPlaying(launch));

    // Disabling forgets a bang still to come.
    audio.Stop();
    rocket.Emit(1);
    // One frame to notice the gain; the component is then disabled within the delay, and the half
    // second that follows would be long enough for the sound.
    Step(0.1F);
    show.GetComponent<FireworksAndConfettiVFX>()->SetEnabled(false);
    StepSeconds(0.5F, 0.1F);
    EXPECT_FALSE(audio.IsPlaying());
}

TEST(LightBox, FitsACubeUnderANoonSun) {
    // A unit cube gives half sizes of 0.5 each way. The box looks along the light, straight down,
    // so its up has to lie level.
    const ShadowProbe::Transformation box =
        ShadowProbe::GetBestFitDirectionAlignedBox(Matrix4::Identity, Vector3::Down);
    EXPECT_EQ(box.scale, Vector3::One / 2);
    EXPECT_TRUE(Vector3::Approximately(box.rotation * Vector3::Up, Vector3::Back));
}

TEST(LightBox, KeepsItsHeightWhenTheLightRunsAlongASide) {
    // Seen along one of its sides, four of the region's edges shrink to points, and none of them may set the box's up.
    const Matrix4 region = Matrix4::Compose({1, 2, 3}, Quaternion::Identity, {4, 2, 6});
    // The region is 4 by 2 by 6, with halves of 2, 1 and 3. The box's z runs along the light: a
    // light from above finds the height there, a half of 1, and one from the side finds the width,
    // a half of 2.
    const struct {
        const char* name;
        Vector3 light;
        Vector3 halfSize;
    } cases[] = {
        {"down", Vector3::Down, {2, 3, 1}}, {"forward", Vector3::Forward, {2, 1, 3}},
        {"back", Vector3::Back, {2, 1, 3}}, {"right", Vector3::Right, {1, 3, 2}},
        {"left", Vector3::Left, {1, 3, 2}},
    };
    for (const auto& [name, light, halfSize] : cases) {
        const ShadowProbe::Transformation box = ShadowProbe::GetBestFitDirectionAlignedBox(region, light);
        EXPECT_TRUE(Vector3::Approximately(box.scale, halfSize)) << name;
        EXPECT_TRUE(Vector3::Approximately(box.rotation * Vector3::Forward, light)) << name;
        // Whatever the light's direction, the box stays centred on the region.
        EXPECT_TRUE(Vector3::Approximately(box.position, {1, 2, 3})) << name;
    }
}

/// What the static shadows' buffer holds once the probes have filled it.
struct ShadowCommands final : Tracked {
    std::size_t count = 0;
    // Each call overwrites the number, so it tells the size of the latest fill and not a sum over
    // bakes.
    void Count(const std::string&, CommandBuffer& buffer) { count = buffer.Size(); }
};

TEST_F(Scenery, AShadowProbeDrawsEachMaterialWithItsOwnPartOfTheMesh) {
    // Inactive until its sun is set, so the probe does not start without a light.
    auto& probe = Spawn<ShadowProbe>(R"({"active": false, "ShadowProbe": {"cullingMask": "Default"}})");
    probe.SetSun(&Spawn<Light>(R"({"rotation": [90, 0, 0], "Light": {}})"));
    probe.GetSceneObject().SetActive(true);
    ShadowCommands commands;
    CommandBufferService::Register<ShadowCommands>("static-shadows", &commands, nullptr, nullptr,
                                                   &ShadowCommands::Count);
    // Commands that the buffer holds without any caster are taken off below, which leaves only the
    // draws.
    const std::size_t withoutCasters = commands.count;

    // Each row gives the number of mesh parts, the materials and the draws expected. A draw needs
    // both a part and a material, and a material with the Unlit shader casts nothing. A renderer
    // that lists no material at all still draws its single part.
    const struct {
        int parts;
        std::string materials;
        std::size_t draws;
    } cases[] = {
        {2, R"(["#ff0000", "#00ff00"])", 2},
        // A part without a material of its own is not drawn into the map.
        {2, R"(["#ff0000"])", 1},
        // A material beyond the mesh's parts has nothing to draw.
        {1, R"(["#ff0000", "#00ff00"])", 1},
        {2, R"(["#ff0000", {"shader": "Unlit"}])", 1},
        {1, "[]", 1},
    };
    for (const auto& [parts, materials, draws] : cases) {
        auto& caster =
            Spawn<MeshRenderer>(R"({"MeshRenderer": {"mesh": "Meshes/Box", "material": )" + materials + "}}");
        if (parts == 2) {
            // The renderer's own mesh is split, as the box is shared with other objects. Each part
            // is a start and a length in the index list, here the two halves.
            Mesh& mesh = caster.OwnMesh();
            const auto half = static_cast<std::uint32_t>(mesh.indices.size() / 2);
            mesh.subMeshes = {{0, half}, {half, half}};
        }
        // On a layer outside the probe's mask, so it must not add a draw.
        SceneObject& hidden = Spawn(R"({"layer": "UI", "MeshRenderer": {"mesh": "Meshes/Box"}})");
        probe.BakeShadowMap();
        EXPECT_EQ(commands.count - withoutCasters, draws) << materials;
        // Both objects go before the next case, or their draws would be counted in it.
        DestroyImmediate(caster.GetSceneObject());
        DestroyImmediate(hidden);
    }
}

TEST_F(Scenery, AShadowProbeKeepsItsMapUntilItsSizeChangesAndLetsItGoWhenDisabled) {
    auto& probe = Spawn<ShadowProbe>(R"({"active": false, "ShadowProbe": {"cullingMask": "Default"}})");
    probe.SetSun(&Spawn<Light>(R"({"rotation": [90, 0, 0], "Light": {}})"));
    // The resolution is kept between 3 and 12: 2 rises to 3, 13 falls to 12 and 7 stays.
    for (const auto& [written, kept] : {std::pair{2, 3}, {13, 12}, {7, 7}}) {
        probe.SetResolution(written);
        EXPECT_EQ(probe.Resolution(), kept) << written;
    }
    // The resolution is a power of two: 10 gives a map 1024 wide, and 4 further down gives 16. It
    // is set before the probe is switched on, so the first map already has this size.
    probe.SetResolution(10);
    // Registering and unregistering are told in the ordinary log, not only in a debugging one.
    std::vector<std::string> told;
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Info && line.starts_with("[GRAPHICS]")) told.emplace_back(line);
    });
    probe.GetSceneObject().SetActive(true);
    EXPECT_EQ(told, std::vector<std::string>{"[GRAPHICS] Shadow probe register"});
    const PropertyBlock& globals = Shader::Globals();
    EXPECT_TRUE(globals.IsKeywordEnabled("_SHADOW_PROBE_ON"));
    const Ref<Texture> map = globals.GetTexture("_ShadowProbeTexture");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Width(), 1024);
    // Half a pixel of the map, 1 / (2 * 1024).
    EXPECT_FLOAT_EQ(globals.GetFloat("_shadowProbePixelOffset"), 1.0F / 2048);
    probe.BakeShadowMap();
    // Baking again at the same size draws into the same texture.
    EXPECT_EQ(globals.GetTexture("_ShadowProbeTexture"), map);
    probe.SetResolution(4);
    probe.BakeShadowMap();
    // The old map is destroyed, not merely let go, so this reference turns empty once the new size
    // is baked.
    EXPECT_FALSE(map);
    EXPECT_EQ(globals.GetTexture("_ShadowProbeTexture")->Width(), 16);
    const Ref<Texture> smaller = globals.GetTexture("_ShadowProbeTexture");
    probe.SetEnabled(false);
    // Disabling destroys the map and switches the keyword off, so shaders do not go on reading a
    // texture that is gone.
    EXPECT_FALSE(smaller);
    EXPECT_FALSE(globals.IsKeywordEnabled("_SHADOW_PROBE_ON"));
    // Only the start and the end are logged; the bakes in between add no line.
    EXPECT_EQ(told,
              (std::vector<std::string>{"[GRAPHICS] Shadow probe register", "[GRAPHICS] Shadow probe unregister"}));
}

TEST_F(Scenery, TheOlderProbeSizesItsMapByTheBoxAndScalesItsEdgeByItsDepth) {
    PropertyBlock& globals = Shader::Globals();
    // Set by hand, as if another probe were in force. Disabling a probe that never baked must not
    // switch it off.
    globals.EnableKeyword("_SHADOW_PROBE_ON");
    auto& unbaked = Spawn<LegacyShadowProbe>(R"({"LegacyShadowProbe": {}})");
    unbaked.SetEnabled(false);
    EXPECT_TRUE(globals.IsKeywordEnabled("_SHADOW_PROBE_ON"));

    Light& sun = Spawn<Light>(R"({"rotation": [90, 0, 0], "Light": {}})");
    // Under a noon sun the box is as deep as the region is high, and as high as the region is long.
    const struct {
        // The longer side of the map gets 512 pixels and the other its share: 8 by 4 gives 512 by
        // 256, and a square gives 512 both ways.
        const char* scale;
        int width, height;
    } cases[] = {{"[8, 4, 4]", 512, 256}, {"[4, 4, 8]", 256, 512}, {"[4, 4, 4]", 512, 512}};
    for (const auto& [scale, width, height] : cases) {
        auto& probe = Spawn<LegacyShadowProbe>(fmt::format(R"({{"scale": {}, "LegacyShadowProbe": {{}}}})", scale));
        probe.SetSun(&sun);
        probe.BakeShadowMap();
        const Ref<Texture> map = globals.GetTexture("_shadowProbeMap");
        ASSERT_TRUE(map) << scale;
        // The sun's turn is not exact in floats, and the shorter side's ceiling may take one pixel more.
        EXPECT_NEAR(map->Width(), width, 1) << scale;
        EXPECT_NEAR(map->Height(), height, 1) << scale;
        const Vector4 parameters = globals.GetVector("_shadowProbeParameters");
        // The regions are all 4 high, so the depth is the same in each case, and so are the edge
        // values.
        EXPECT_NEAR(parameters.x, -0.04, 1e-6) << scale;
        EXPECT_NEAR(parameters.y, 0.04, 1e-6) << scale;
        EXPECT_EQ(parameters.z, 0) << scale;
        // Removed before the next case bakes into the same globals.
        DestroyImmediate(probe.GetSceneObject());
    }
}

TEST_F(Scenery, ToolsLeaveTheirMeshesAndGo) {
    auto& block = Spawn<MeshRenderer>(
        R"({"MeshRenderer": {}, "MeshBlock": {"_size": [2, 3, 4], "_divisions": {"X": 2}, "_botton": false}})");
    auto& strip =
        Spawn<MeshRenderer>(R"({"MeshRenderer": {}, "Spline": {"controlPoints": [[0, 0, 0], [8, 0, 0]], "step": 1}})");
    auto& path = Add<ModelSpline>();
    // This tool builds its path when told to, while the block and the strip build theirs in the
    // step below.
    path.GeneratePath();
    EXPECT_EQ(path.Points().size(), 22U);
    EXPECT_NEAR(path.CalculateTotalDistance(), 5, 1e-3);
    EXPECT_EQ(path.AddAfterNode(path.ControlPoints()[0]).Name(), "Node2");
    Step();
    // Having built their meshes, both tools remove themselves, while the renderers and meshes
    // stay.
    EXPECT_FALSE(block.GetComponent("MeshBlock") || strip.GetComponent<Spline>());
    // Dividing x in two makes two quads each of the top, front and back and one of each end. The
    // underside is left out, so eight quads of four vertices make 32.
    EXPECT_EQ(block.GetMesh()->vertices.size(), 32U);
    // The block grows from its object's origin to its size and is not centred on it.
    EXPECT_EQ(block.WorldBounds(), Bounds::FromMinMax({}, {2, 3, 4}));
    // Seven quads of two triangles each, six indices to a quad.
    EXPECT_EQ(strip.GetMesh()->indices.size(), 42U);
}

TEST_F(Scenery, AVolumeKeepsWithinItsVertexLimit) {
    const auto& volume = Spawn<MeshRenderer>(
        R"({"base": "effects/AirParticles", "VolumeParticles": {"numSprites": 20000, "geometryType": "Butterfly"}})");
    // The limit is what a 16 bit index can reach. Even at four vertices a sprite, 20000 sprites
    // would need 80000, so the number of sprites is cut down to fit.
    EXPECT_EQ(volume.GetMesh()->vertices.size(), 65536U);
    EXPECT_EQ(volume.GetMesh()->extras[4].uv2.w, -1);
    EXPECT_EQ(volume.GetMesh()->GetBounds().Size(), (Vector3{30, 14, 30}));
}

TEST_F(Scenery, AnAlphaAnimatorFadesInAndLeavesByFadingOut) {
    // Held as a reference that turns empty once the object is destroyed, which the last check
    // relies on.
    const Ref<MeshRenderer> ghost = &Spawn<MeshRenderer>(R"({"MeshRenderer": {"material": "#ffffff80"},
        "AlphaAnimator": {"_onEnable": {"enable": true, "speed": 2}, "_onDisable": {"enable": true, "alpha1": 1, "alpha2": 0}}})");
    StepFrames(2, 0.25F);
    // The material's alpha of 0x80 is about 0.5, and fades multiply it. The first frame reads the
    // fade at 0 and the second at 0.25 * 2 = 0.5 of the way, so 0.5 * 0.5.
    EXPECT_NEAR(ghost->SharedMaterial()->MainColor().a, 0.25, 0.01);
    ghost->GetComponent<AlphaAnimator>()->Destroy();
    StepFrames(4, 0.25F);
    // The fade out is read at 0, 0.25, 0.5 and 0.75 of the way. A quarter is left in the fourth
    // frame, 0.25 * 0.5 = 0.125, and the next frame reaches the end and removes the object.
    EXPECT_NEAR(ghost->SharedMaterial()->MainColor().a, 0.125, 0.01);
    Step(0.25F);
    EXPECT_FALSE(ghost);
}

TEST_F(Scenery, AnAlphaAnimatorToldToLeaveBeforeItsFirstFrameStillLeaves) {
    const Ref<SceneObject> ghost = &Spawn(R"({"MeshRenderer": {"material": "#ffffff80"},
        "AlphaAnimator": {"_onLoop": {"enable": true}, "_onDisable": {"enable": true, "speed": 4}}})");
    // No frame has run yet, so the loop has not begun when the leaving starts. At speed 4, four
    // frames of 0.1 s are more than the whole fade.
    ghost->GetComponent<AlphaAnimator>()->Destroy();
    StepFrames(4, 0.1F);
    EXPECT_FALSE(ghost);
}

TEST_F(Scenery, AnAlphaAnimatorThatFadesOutKeepsItsLastAlphaWhenItsObjectGoesOff) {
    SceneObject& ghost = Spawn(R"({"MeshRenderer": {"material": "#ffffff80"}, "AlphaAnimator": {
        "_onLoop": {"enable": true, "alpha1": 1}, "_onDisable": {"enable": true, "speed": 4, "alpha1": 1, "alpha2": 0}}})");
    Step(0.1F);
    // Disable ends by switching the object off, where Destroy ends by removing it.
    ghost.GetComponent<AlphaAnimator>()->Disable();
    // The fade reads its curve at 0, 0.4 and 0.8 of the way, and goes off in the third frame, which passes its end.
    StepFrames(2, 0.1F);
    EXPECT_TRUE(ghost.ActiveSelf());
    Step(0.1F);
    EXPECT_FALSE(ghost.ActiveSelf());
    // The last value read was at 0.8 of the way, which leaves 0.2 of the material's 0.5. It must
    // not jump back to full as the object goes off.
    EXPECT_NEAR(ghost.GetComponent<Renderer>()->MaterialAt(0).MainColor().a, 0.5 * 0.2, 1e-3);
}

TEST_F(Scenery, ADissolvingMeshShowsAfterItsDelayWithItsStartAndHeightInItsOwnValues) {
    // The box is one unit high and scaled by 4, so half its height is 2, and its centre stands at
    // y = 3.
    auto& mesh = Spawn<MeshRenderer>(R"({"position": [0, 3, 0], "scale": [1, 4, 1],
        "MeshRenderer": {"mesh": "Meshes/Box"}, "VerticalDissolveTrigger": {"delay": 0.5}})");
    Step(0.1F);
    EXPECT_FALSE(mesh.Enabled());
    // Brings the time to 0.4 s, still short of the delay of 0.5; the next three frames pass it.
    StepFrames(3, 0.1F);
    EXPECT_FALSE(mesh.Enabled());
    // Taken while the mesh is still hidden, so that the start time can be bracketed between this
    // and the time after it shows.
    const float before = Shader::Globals().GetVector("_Time").y;
    StepFrames(3, 0.1F);
    ASSERT_TRUE(mesh.Enabled());
    // The values are written for this renderer alone, so meshes that share the material can
    // dissolve at different times.
    const PropertyBlock& values = mesh.Properties();
    EXPECT_NEAR(values.GetFloat("_MeshBoundsExtentPosY"), 2, 1e-4);
    EXPECT_NEAR(values.GetFloat("_MeshBoundsExtentCenterY"), 3, 1e-4);
    EXPECT_GE(values.GetFloat("_DissolveStartTime"), before);
    EXPECT_LE(values.GetFloat("_DissolveStartTime"), Shader::Globals().GetVector("_Time").y);
}

TEST_F(Scenery, CurrencyFliesIntoItsCounterBeforeItsLifetimeEnds) {
    auto& burst = Spawn<SinkingParticlesAnimator>(R"({"base": "effects/CurrencyBurst", "position": [300, 200, 0]})");
    bool finished = false;
    // The target is 600 across and 480 up from the burst, about 768 units of flight. The callback
    // must stay silent in the first half second and have come after 1.6 s in all.
    burst.Play(&Spawn(R"({"position": [900, 680, 0]})").GetTransform(), [&] { finished = true; });
    StepSeconds(0.5F);
    EXPECT_FALSE(finished);
    StepSeconds(1.1F);
    EXPECT_TRUE(finished);
}

TEST_F(Scenery, ACameraKeepsItsWidthWhenTheScreenNarrows) {
    const Camera& camera = Spawn<Camera>(R"({"Camera": {}, "CameraHorizontal": {}})");
    // This frame lets the component take the width of the view before the screen changes.
    Step();
    Screen::SetSize(1024, 768);
    Step();
    // The figure is that of a view 60 degrees high at 16 by 9. Keeping its width at 4 by 3 needs a
    // half height of tan(30) * (16 / 9) / (4 / 3), about 0.77, which is 75.2 degrees in all.
    EXPECT_NEAR(camera.fieldOfView, 75.2, 0.05);
}

}  // namespace

}  // namespace karvex::graphics
