/*
 * Draws small scenes and checks the pictures by the colours at a few chosen points. The fixture
 * sets the picture's size and the Low tier, and tests raise the tier where the effect needs it. A
 * typical test spawns the stage, changes one part of it, calls Show to run a frame, draw and keep
 * the picture, then samples world points through Seen. The tests of hidden worlds read back render
 * textures instead. Samples come from the latest picture, so a colour to compare with must be
 * taken before the next Draw.
 */
#include <fmt/core.h>

#include "engine/device/screen.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "game/gear/geared_character_views.h"
#include "game/gear/store/gear_view.h"
#include "game/graphics/effects/glow.h"
#include "game/graphics/effects/mirror_reflection.h"
#include "game/graphics/effects/sinking_particles_animator.h"
#include "game/graphics/monitor/teskel_streamers.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/rendering/shadow_probe.h"
#include "game/graphics/rendering/world_to_texture.h"
#include "game/graphics/rendering/wound_projector.h"
#include "support/engine/drawing_test.h"
#include "support/game/pretend_level.h"

namespace karvex::graphics {
namespace {

using namespace WorldToTextureFramework;

/// A red box that floats over a floor, seen from the front and above. The sun stands straight over it.
class Pictures : public DrawingTest {
protected:
    Pictures() {
        Screen::SetSize(640, 360);
        // Low draws no sun shadows, so a shadow found at this tier comes from the blob or probe
        // under test.
        SetQuality(KarvexBaseQuality::Low);
    }

    void SetQuality(KarvexBaseQuality quality) { KarvexQualitySettings::InForce().SetQuality(quality, true); }

    // The box floats with its front face at z = -0.5 and its underside at y = 0.7, which the
    // sample points below rely on. The sun's pitch of 88 degrees drops its shadow almost straight
    // down, onto the floor around the origin. Part needs the root kept here, so this must run
    // first.
    void AddStage() {
        _stage = &Spawn(R"({"children": {
            "Camera": {"tag": "MainCamera", "position": [0, 3, -6], "rotation": [22, 0, 0], "Camera": {"fieldOfView": 40, "clearMode": "Color"}},
            "Sun": {"rotation": [88, 20, 0], "Light": {"intensity": 0.5}},
            "Floor": {"scale": 12, "MeshRenderer": {"mesh": "Meshes/Plane", "material": "#c0c0c0"}, "BoxCollider": {"size": [1, 0.001, 1]}},
            "Box": {"position": [0, 1.2, 0], "MeshRenderer": {"mesh": "Meshes/Box", "material": "#ff0000"}}}})");
    }

    // The result of Find is used unchecked, so the name must be that of a part still on the stage.
    SceneObject& Part(std::string_view name) const { return _stage->GetTransform().Find(name)->GetSceneObject(); }

    // Turns a viewport place, which runs from 0 to 1, into the -1 to 1 that At takes, with 0 in
    // the middle: a viewport x of 0.75 becomes 0.5. The point is projected through the main camera
    // as it stands now, so moving the camera after the last Draw would sample the wrong spot.
    Color Seen(Vector3 point) const {
        const Vector3 place = Camera::Main()->WorldToViewportPoint(point);
        return At(place.x * 2 - 1, place.y * 2 - 1);
    }

    // The step comes first so that components have updated before they are drawn.
    void Show(const std::string& name) {
        Step();
        Draw();
        Keep(name);
    }

    // Compares the floor below the box with lit floor two units to the right. The camera sees the
    // origin beneath the box: its ray is 0.25 high at z = -0.5, well under the underside at 0.7.
    void ExpectShadowUnderTheBox() const { EXPECT_LT(Seen({0, 0, 0}).g, Seen({2, 0, 0}).g - 0.15F); }

    PretendLevel level;

private:
    Ref<SceneObject> _stage;
};

TEST_F(Pictures, EachDaytimeLightsTheCityInItsOwnWay) {
    Screen::SetSize(1280, 720);
    SetQuality(KarvexBaseQuality::Mid);
    Spawn(R"({"base": "Greywater"})");
    Spawn(R"({"tag": "MainCamera", "position": [0, 19.5, -37], "rotation": [9, 0, 0], "Camera": {}})");
    std::map<std::string, Color> skies;
    // Overcast comes last because its rain is never removed and would otherwise fall in the
    // pictures after it.
    for (const std::string daytime : {"CityDay", "CitySunset", "CityNight", "CityOvercast"}) {
        // Doubled braces are literal ones to fmt, so CityDay gives a child named CityDay with the
        // base daytime/CityDay.
        SceneObject& light = Spawn(fmt::format(R"({{"children": {{"{0}": {{"base": "daytime/{0}"}}}}}})", daytime));
        if (daytime == "CityOvercast") Spawn(R"({"base": "effects/Rain"})");
        // Gives the rain time to fall into view before the picture is taken.
        if (daytime == "CityOvercast") StepSeconds(2);
        Show(daytime);
        // Close to the top edge, where the picture shows sky rather than city.
        skies[daytime] = At(0, 0.97F);
        // Removed at once, so that two daytimes never light the city together.
        DestroyImmediate(light);
    }
    EXPECT_GT(skies["CityDay"].b, skies["CityDay"].r + 0.1F);
    EXPECT_GT(skies["CitySunset"].r, skies["CityDay"].r);
    EXPECT_LT(skies["CityNight"].Grayscale(), 0.25F);
}

TEST_F(Pictures, OnlyTheBetterTiersDrawTheSunsShadows) {
    AddStage();
    Show("NoShadow");
    // The same two points that differ under a shadow must look alike here.
    EXPECT_TRUE(LooksLike(Seen({0, 0, 0}), Seen({2, 0, 0})));
    SetQuality(KarvexBaseQuality::High);
    Show("SunShadow");
    ExpectShadowUnderTheBox();
}

TEST_F(Pictures, ABlobDarkensTheGround) {
    AddStage();
    Instantiate(Resources::Load<SceneObject>("effects/BlobShadow"), Part("Box").GetTransform());
    Show("BlobShadow");
    ExpectShadowUnderTheBox();
}

TEST_F(Pictures, ProbesBakeShadowsThatStayPut) {
    AddStage();
    // Spawned inactive so that the sun can be set before the probe starts; switching it on then
    // bakes the map with the box over the origin.
    SceneObject& probe = Spawn(R"({"active": false, "scale": [8, 4, 8], "ShadowProbe": {"cullingMask": "Default"}})");
    probe.GetComponent<ShadowProbe>()->SetSun(Part("Sun").GetComponent<Light>());
    probe.SetActive(true);
    // The box leaves after the bake. A shadow still found at the origin can only come from the
    // baked map.
    Part("Box").GetTransform().Translate({-2, 0, 0});
    Show("ProbeShadow");
    ExpectShadowUnderTheBox();
    probe.SetActive(false);

    auto& legacy = Spawn<LegacyShadowProbe>(R"({"scale": [8, 4, 8], "LegacyShadowProbe": {"cullingMask": "Default"}})");
    legacy.SetSun(Part("Sun").GetComponent<Light>());
    // Takes the box back from x = -2 to the origin, where the older probe is to bake it.
    Part("Box").GetTransform().Translate({2, 0, 0});
    // Read from the picture drawn last, before the older probe has baked anything, as the colour
    // of lit floor.
    const Color unshadowed = Seen({2, 0, 0});
    // This probe is baked and switched on by explicit calls, in that order.
    legacy.BakeShadowMap();
    legacy.EnableShadowProbe();
    Show("LegacyProbeShadow");
    ExpectShadowUnderTheBox();
    // The baked map must darken only what lies under the box, not the floor around it.
    EXPECT_TRUE(LooksLike(Seen({2, 0, 0}), unshadowed));
}

TEST_F(Pictures, TheLowestTierBakesTheShadowsOfSceneryThatComesLaterInTheScene) {
    // The roof is listed after the daytime, so a bake made as soon as the daytime appears would
    // miss it. The override turns the sun nearly upright, which puts the roof's shadow at the
    // origin where the check looks.
    AddScene("Yard", R"({"children": {
        "CityDay": {"base": "daytime/CityDay", "override": {"Sun": {"rotation": [88, 20, 0]}}},
        "Camera": {"tag": "MainCamera", "position": [0, 3, -6], "rotation": [22, 0, 0], "Camera": {}},
        "Floor": {"scale": 12, "MeshRenderer": {"mesh": "Meshes/Plane"}},
        "Roof": {"position": [0, 2, 0], "MeshRenderer": {"mesh": "Meshes/Box"}}}})");
    Scenes::Load("Yard");
    Draw();
    ExpectShadowUnderTheBox();
}

TEST_F(Pictures, ALevelsLookupTableGradesItsColours) {
    // A table of two steps per channel, laid out as two 2 by 2 slices side by side. Within a slice
    // x stands for red and y for green, and the slice stands for blue. Writing x / 2 to red and x
    // % 2 to blue swaps the two: the texel at x = 1, y = 0, which pure red looks up, holds pure
    // blue.
    Texture swapRedAndBlue(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) swapRedAndBlue.SetPixel(x, y, Color::FromBytes(x / 2 * 255, y * 255, x % 2 * 255));
    }
    AddStage();
    SceneObject& light = Spawn(R"({"RenderSettingsAdditive": {"_colorGradingEnabled": true}})");
    // Set after the settings are spawned, so that nothing they write to the grading values
    // replaces this table.
    Shader::Globals().SetTexture("_ColorGradingLUT", &swapRedAndBlue);
    Draw();
    const Color graded = Seen({0, 1.2F, -0.5F});
    light.SetActive(false);
    Draw();
    // The second sample is of the ungraded picture, whose red must equal the blue of the graded
    // one.
    EXPECT_TRUE(LooksLike(graded, {0, 0, Seen({0, 1.2F, -0.5F}).r}));
}

TEST_F(Pictures, ALevelAndTheGearStageEachPutTheirShadowColourInForce) {
    // The same colours as in the scene text: 0.25 is about 0x40 of 255, and 0.4, 0.45 and 0.6 are
    // 0x66, 0x73 and 0x99.
    const Color stage{0.25F, 0.25F, 0.25F}, level{0.4F, 0.45F, 0.6F};
    SceneObject& gear = Spawn(R"({"active": false, "gear::GearRenderSettings": {"_subtractiveShadowColor": "#404040"},
        "children": {"Presets": {"active": false, "gear::GearViewPresets": {"_fullBodyView": "FullBody"},
                                 "children": {"FullBody": {}}}}})");
    Spawn(R"({"RenderSettingsAdditive": {"_subtractiveShadowColor": "#667399"}})");
    EXPECT_TRUE(LooksLike(RenderSettings::Current().shadowColor, level));
    SetQuality(KarvexBaseQuality::High);
    AddStage();
    Draw();
    const Color lighter = Seen({0, 0, 0});
    // With black as the shadow colour the shadow must get darker, which proves that the level's
    // colour reached the first picture.
    RenderSettings::Current().shadowColor = Color::Black;
    Draw();
    EXPECT_GT(lighter.g, Seen({0, 0, 0}).g + 0.02F);

    gear.SetActive(true);
    // Puts the level's colour back first, so that the stage's colour found below must have come
    // from switching on the presets.
    RenderSettings::Current().shadowColor = level;
    gear.GetTransform().Find("Presets")->GetSceneObject().SetActive(true);
    EXPECT_TRUE(LooksLike(RenderSettings::Current().shadowColor, stage));
}

TEST_F(Pictures, AGlowingObjectGetsAHalo) {
    AddStage();
    Camera& glowCamera = *Instantiate(Camera::Main());
    // The lower depth makes the copy draw ahead of the main camera, so the glow pass is ready when
    // the main camera composites it.
    glowCamera.depth = -1;
    glowCamera.AddComponent<GlowPrePass>();
    Camera::Main()->AddComponent<GlowComposite>();
    // Without the floor the background is black, and light beside the box can only be the halo.
    Part("Floor").SetActive(false);
    auto& glow = Part("Box").AddComponent<GlowObject>();
    glow.GlowColor = Color::Cyan;
    glow.Activate();
    StepSeconds(1);
    Show("Glow");
    // Once the fade is over the component switches itself off.
    EXPECT_FALSE(glow.Enabled());
    // The box ends at x = 0.5, so this point just beside it shows halo alone, while x = 2 lies out
    // of its reach.
    EXPECT_GT(Seen({0.58F, 1.2F, -0.5F}).b, 0.3F);
    EXPECT_TRUE(LooksLike(Seen({2, 1.2F, 0}), Color::Black));
}

TEST_F(Pictures, AMirrorReflectsOnlyOnTheHighestTier) {
    for (const KarvexBaseQuality quality : {KarvexBaseQuality::Mid, KarvexBaseQuality::High}) {
        SetQuality(quality);
        AddStage();
        DestroyImmediate(Part("Floor"));
        SceneObject& mirror = Spawn(
            R"({"scale": 12, "MeshRenderer": {"mesh": "Meshes/Plane", "material": {"shader": "Mirror"}}, "MirrorReflection": {}})");
        mirror.GetComponent<MirrorReflection>()->targetCamera = Camera::Main();
        Show("Mirror");
        // The mirror lies at y = 0, so the box, from 0.7 to 1.7, appears in it from -0.7 to -1.7,
        // and y = -1 falls inside that image.
        const Color reflection = Seen({0, -1.0F, -0.5F});
        // Red must stand out on High and must not on Mid; one comparison checks both.
        EXPECT_EQ(reflection.r > reflection.b + 0.1F, quality == KarvexBaseQuality::High);
        DestroyImmediate(mirror);
        // Destroying the root takes the whole stage away, since the next round adds another with
        // its own main camera.
        DestroyImmediate(Part("Box").GetTransform().Root().GetSceneObject());
    }
}

TEST_F(Pictures, AMirrorsPlaneRisesByItsOffsetAboveItsTarget) {
    SetQuality(KarvexBaseQuality::High);
    Camera& viewer = Spawn<Camera>(R"({"position": [0, 1, -5], "Camera": {}})");
    SceneObject& mirror = Spawn(R"({"MeshRenderer": {"material": {"shader": "Mirror"}},
        "MirrorReflection": {"target": "Plane", "m_planeOffset": 1}, "children": {"Plane": {"position": [0, 2, 0]}}})");
    mirror.GetComponent<MirrorReflection>()->targetCamera = &viewer;
    Draw();
    const Ref<SceneObject> reflection = SceneObject::Find("Planar Reflections");
    ASSERT_TRUE(reflection);
    // The plane lies at the target's height plus the offset, 2 + 1 = 3. A viewer at y = 1 is
    // mirrored to 2 * 3 - 1 = 5, and x and z stay as they are.
    EXPECT_TRUE(Vector3::Approximately(reflection->GetTransform().Position(), {0, 5, -5}));
    EXPECT_TRUE(mirror.GetComponent<Renderer>()->MaterialAt(0).GetTexture("_ReflectionTex"));
    DestroyImmediate(mirror);
    // The reflection's own object is looked for again only after a frame has passed.
    Step();
    EXPECT_FALSE(SceneObject::Find("Planar Reflections"));
}

TEST_F(Pictures, RadialBlurSmearsEdgesOutwards) {
    AddStage();
    Part("Floor").SetActive(false);
    Part("Box").GetTransform().Translate({-2.5F, 0, 0});
    // The moved box covers x from -3 to -2, so this is 0.12 past its left edge, on the side away
    // from the picture's middle, where an outward blur carries the red.
    const Vector3 justOutside{-3.12F, 1.2F, -0.5F};
    Show("Sharp");
    EXPECT_TRUE(LooksLike(Seen(justOutside), Color::Black));
    Camera::Main()->AddComponent("RadialBlur");
    Show("RadialBlur");
    EXPECT_GT(Seen(justOutside).r, 0.1F);
}

TEST_F(Pictures, AWoundIsProjectedUntilItsProjectorGoes) {
    AddStage();
    auto& projector = Spawn<WoundProjector>(
        R"({"position": [0, 1.2, -1.2], "rotation": [0, 180, 0], "WoundProjector": {"targetShader": "Lit", "tex": {}}})");
    projector.targetObject = &Part("Box");
    Step();
    // The step before this lets the projector put its texture into the box's material; only then
    // can the test paint it blue.
    Part("Box").GetComponent<Renderer>()->SharedMaterial()->GetTexture("_WoundTex")->SetPixel(0, 0, Color::Blue);
    Show("Wound");
    EXPECT_TRUE(LooksLike(Seen({0, 1.2F, -0.5F}), Color::Blue));
    // Still on the front face but off the wound, so the box keeps its own red here.
    EXPECT_LT(Seen({0.4F, 1.2F, -0.5F}).b, 0.1F);
    DestroyImmediate(projector);
    Draw();
    EXPECT_LT(Seen({0, 1.2F, -0.5F}).b, 0.1F);
}

TEST_F(Pictures, AMeshDissolvesInFromTheBottom) {
    AddStage();
    // The shader is changed on the box's own copy of the material, so other users of the shared
    // one are not touched.
    Part("Box").GetComponent<Renderer>()->OwnMaterial().SetShader(&Shader::Find("Dissolve"));
    Part("Box").AddComponent("VerticalDissolveTrigger");
    Part("Floor").GetComponent<Renderer>()->SetSharedMaterial(Material::Create("Water"));
    Spawn(R"({"base": "effects/AirParticles"})");
    StepSeconds(0.4F);
    Show("Dissolve");
    // Part of the way through, the box shows near its underside, at 0.8, but not yet on its top
    // face, at 1.7.
    EXPECT_GT(Seen({0, 0.8F, -0.5F}).r, Seen({0, 0.8F, -0.5F}).b);
    EXPECT_LT(Seen({0, 1.7F, 0.4F}).r, 0.3F);
}

TEST_F(Pictures, CurrencyIsDrawnOverTheWidgets) {
    // No radius, no speed and no dying distance hold the particles at one spot, so a single sample
    // can find them.
    auto& burst =
        Spawn<SinkingParticlesAnimator>(R"({"Canvas": {}, "children": {"Cover": {"Image": {"color": "#000080"}},
        "Burst": {"base": "effects/CurrencyBurst", "ParticleSystem": {"radius": 0}, "SinkingParticlesAnimator": {"maxSpeed": 0, "dieDistance": 0}}}})");
    Step();
    // The middle of the 640 by 360 screen, which At(0, 0) reads.
    burst.GetTransform().SetPosition({320, 180, 0});
    burst.Play(&Spawn("{}").GetTransform(), {});
    StepSeconds(0.3F);
    Show("CurrencyBurst");
    EXPECT_TRUE(LooksLike(At(0, 0), Color::Rgb(0xFFD24A), 0.1F));
}

TEST_F(Pictures, TheMonitorsPanelsStandAtTheTopLeftAndNearTheBottom) {
    AddStage();
    TeskelComponent monitor;
    auto& panel = Add<TeskelDebugStreamer>();
    auto& recorder = Add<TeskelProfilingStreamer>();
    // Both panels are attached before the loggers and the marker start, so neither misses them.
    monitor.AttachStreamer(&panel);
    monitor.AttachStreamer(&recorder);
    monitor.Configure({{"FrameRateLogger"}, {"FrameTimeLogger"}});
    monitor.StartMarker("Home Screen");
    Show("TeskelPanels");
    // The plate is dark grey over the scene's white background, from the screen's left edge; below the rows it ends.
    const Color plate = At(-0.99F, 0.9F);
    EXPECT_LT(plate.r, 0.6F);
    EXPECT_NEAR(plate.r, plate.b, 0.02);
    EXPECT_GT(At(-0.9F, -0.5F).r, plate.r + 0.1F);
}

TEST_F(Pictures, HiddenWorldsDrawIntoPooledTextures) {
    const auto addBall = [&] {
        return std::vector{Ref(&Spawn(
            R"({"position": [0, 0, 2], "MeshRenderer": {"mesh": "Meshes/Sphere", "material": {"shader": "Unlit"}}})"))};
    };
    auto first = WorldToTextureFactory::GetWorldToTextureHandler(addBall(), {}, true);
    const auto second = WorldToTextureFactory::GetWorldToTextureHandler(addBall());
    // The ball keeps its own place of (0, 0, 2) under a root moved to (1200, 1000, 0), far from
    // the scene's objects.
    EXPECT_EQ(second->WorldContainer()->SceneObjectsRoot()->GetChild(0).Position(), (Vector3{1200, 1000, 2}));
    Draw();
    const Ref<RenderTexture> texture = first->Texture();
    EXPECT_EQ(At(texture->ReadPixels(), 0, 0), Color::White);
    // Around the ball the texture stays transparent, so the picture can be laid over other things.
    EXPECT_EQ(At(texture->ReadPixels(), 0.9F, 0.9F), Color::Clear);

    // Giving the handler up returns its texture to the pool, and the next request must get that
    // very texture.
    first.reset();
    EXPECT_EQ(WorldToTextureFactory::GetWorldToTextureHandler({})->Texture(), texture);
    // For an aspect of 2 the crop keeps the full width and 1 / 2 of the height, centred by a
    // margin of (1 - 0.5) / 2 = 0.25.
    EXPECT_EQ(WorldToTextureHandler::GetCroppedUvToKeepAspectRatio(2), (Rect{0, 0.25F, 1, 0.5F}));
}

/// A world lent again shows its new objects whatever the one before made of its camera: a booth at a low quality
/// leaves out the default layer, on which a weapon's model lies, and turns the camera its own way.
TEST_F(Pictures, AHiddenWorldLentAgainSeesEveryLayerFromWhereANewOneStands) {
    const auto addBall = [&] {
        return std::vector{Ref(&Spawn(
            R"({"position": [0, 0, 2], "MeshRenderer": {"mesh": "Meshes/Sphere", "material": {"shader": "Unlit"}}})"))};
    };
    auto first = WorldToTextureFactory::GetWorldToTextureHandler(addBall(), {}, true);
    const Ref<IWorldContainer> world = first->WorldContainer();
    Camera& camera = *world->Camera();
    // Only layer 5 is left, so the ball would vanish if the mask outlived the loan.
    camera.cullingMask = LayerMask::Of(5);
    camera.GetTransform().SetLocalPosition({0, 4, -3});
    camera.GetTransform().SetLocalRotation(Quaternion::Euler({60, 30, 0}));
    first.reset();

    const auto second = WorldToTextureFactory::GetWorldToTextureHandler(addBall(), {}, true);
    ASSERT_EQ(second->WorldContainer(), world) << "the same world, lent again";
    Draw();
    EXPECT_EQ(At(second->Texture()->ReadPixels(), 0, 0), Color::White);
    EXPECT_EQ(At(second->Texture()->ReadPixels(), 0.9F, 0.9F), Color::Clear);
}

/// A scene light must not reach a hidden world: the picture would be lit twice over, and its colours washed out.
TEST_F(Pictures, AHiddenWorldIsLitByItsOwnLightsAlone) {
    const auto film = [&] {
        return WorldToTextureFactory::GetWorldToTextureHandler(
            {&Spawn(
                 R"({"position": [0, 0, 2], "scale": 1.5, "MeshRenderer": {"mesh": "Meshes/Box", "material": "#b06a3a"}})"),
             &Spawn(R"({"rotation": [20, 10, 0], "Light": {"intensity": 0.8}})")},
            {}, true);
    };
    const auto alone = film();
    Draw();
    const Color lit = At(alone->Texture()->ReadPixels(), 0, 0);
    alone->Dispose();
    // Guards the comparisons below, which two black pictures would pass as well.
    ASSERT_GT(lit.r, 0.3F);

    AddStage();
    // Shines from the same direction as the film's light, so any leak would brighten the very face
    // that is sampled.
    SceneObject& sceneLight = Spawn(R"({"rotation": [20, 10, 0], "Light": {"intensity": 1}})");
    const auto beside = film();
    Draw();
    EXPECT_TRUE(LooksLike(At(beside->Texture()->ReadPixels(), 0, 0), lit));
    // The scene keeps its lights, for its own camera and for the next frame.
    EXPECT_TRUE(sceneLight.GetComponent<Light>()->Enabled());
    Draw();
    EXPECT_TRUE(LooksLike(At(beside->Texture()->ReadPixels(), 0, 0), lit));
}

}  // namespace

}  // namespace karvex::graphics
