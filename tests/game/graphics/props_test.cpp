/*
 * Runs prop effects over measured time and checks what they leave in transforms, materials, shader
 * globals and logs. The fixture gives each test a pretend level and a flat camera, and objects are
 * spawned from scene text. Tests of animated values use frame lengths that add up exactly, so that
 * expected values can be worked out by hand. Effects that follow the camera are checked after a
 * Draw with no Step, the others after steps.
 */
#include <filesystem>

#include "base/files.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/graphics/effects/bill_board.h"
#include "game/graphics/effects/glow.h"
#include "game/graphics/effects/lights.h"
#include "game/graphics/effects/transform_animators.h"
#include "game/graphics/rendering/occlusion_renderer.h"
#include "support/engine/drawing_test.h"
#include "support/game/pretend_level.h"

namespace karvex::graphics {
namespace {

class Props : public DrawingTest {
protected:
    PretendLevel level;
    Camera& camera = AddFlatCamera();
};

TEST_F(Props, OneLampsBlinkPutsOffTheOthers) {
    int blinks = 0;
    BlinkingLights::UpdateNextBlink().Subscribe([&] { ++blinks; });
    // A chance above 1 leaves no blink to luck, so five lamps that did not put one another off
    // would be counted as several blinks in the same stretch.
    for (int lamp = 0; lamp < 5; ++lamp) Spawn(R"({"MeshRenderer": {}, "BlinkingLights": {"chanceToBlink": 1.1}})");
    StepSeconds(14.5F, 0.25F);
    EXPECT_EQ(blinks, 0);
    StepSeconds(15, 0.25F);
    EXPECT_EQ(blinks, 1);
    // Every lamp's next blink is at most 30 s after its last put-off, so the lamps go on blinking after the first.
    StepSeconds(31, 0.25F);
    EXPECT_GE(blinks, 2);
}

TEST_F(Props, AnUploadedLightReplacesTheRealOneWhileEnabled) {
    auto& light = Spawn<Light>(R"({"rotation": [90, 0, 0], "Light": {"intensity": 2}, "UploadLightParameter": {}})");
    Step();
    EXPECT_FALSE(light.Enabled());
    // The light points straight down, yet y is +1: the shader is given the direction towards the
    // light.
    EXPECT_NEAR(Shader::Globals().GetVector("_AdditionalLightDir").y, 1, 1e-5);
    light.GetComponent<UploadLightParameter>()->SetEnabled(false);
    // Disabling the component gives the real light back and switches the keyword off, so the scene
    // is not lit twice.
    EXPECT_TRUE(light.Enabled());
    EXPECT_FALSE(Shader::Globals().IsKeywordEnabled("ADDITIONAL_DIR_LIGHT"));
}

TEST_F(Props, TexturesScrollAndStep) {
    const auto& belt =
        Spawn<MeshRenderer>(R"({"MeshRenderer": {}, "UVAnimator": {"_speed": 0.5, "_direction": [1, 0]}})");
    const auto& string = Spawn<MeshRenderer>(R"({"MeshRenderer": {"material": {}}, "ChristmasLights": {}})");
    const auto& flame = Spawn<MeshRenderer>(
        R"({"MeshRenderer": {}, "BillBoardSprite": {"_animated": true, "_tilesX": 4, "_tilesY": 2, "_animationSpeed": 3}})");
    // 36 frames of 0.125 s make 4.5 s, and the belt moves 0.5 * 4.5 = 2.25 without wrapping. The
    // flame reaches 3 * 4.5 = 13.5, so frame 13.
    StepFrames(36, 0.125F);
    EXPECT_FLOAT_EQ(belt.SharedMaterial()->MainTextureOffset().x, 2.25F);
    EXPECT_EQ(string.SharedMaterial()->MainTextureOffset().y, 1);
    EXPECT_EQ(flame.GetComponent<BillBoardSprite>()->CurrentFrame(), 5);  // frame 13 of 8 is the sixth
    // Frame 5 on a sheet of 4 by 2 is column 1, row 1, which gives offsets of 1 / 4 and 1 / 2.
    EXPECT_EQ(flame.SharedMaterial()->MainTextureOffset(), (Vector2{0.25F, 0.5F}));
}

TEST_F(Props, FollowTheCameraThatDraws) {
    camera.GetTransform().SetEulerAngles({30, 90, 0});
    const Transform& sprite = Spawn(R"({"BillBoardSprite": {"lockUp": true}})").GetTransform();
    const Transform& marker = Spawn(R"({"FixedScreenSize": {"_size": 0.01}})").GetTransform();
    const Transform& dome = Spawn(R"({"Skydome": {"_PositionOffset": [0, 5, 0]}})").GetTransform();
    Draw();
    // The camera also looks 30 degrees down, but a sprite with its up locked takes only the turn
    // of 90 degrees, so it faces along x.
    EXPECT_LT(Vector3::Angle(sprite.Forward(), Vector3::Right), 0.01);
    EXPECT_FLOAT_EQ(marker.LocalScale().x, 6);
    EXPECT_EQ(dome.Position(), (Vector3{0, 5, -10}));
}

TEST_F(Props, ARotatorGoesBackWhenStopped) {
    auto& rotator = Spawn<SimpleRotator>(R"({"rotation": [0, 10, 0], "SimpleRotator": {"_rotationSpeed": 80}})");
    StepFrames(4, 0.25F);
    // One second at 80 degrees a second is added to the starting 10; stopping brings back that 10,
    // not zero.
    EXPECT_NEAR(rotator.GetTransform().EulerAngles().y, 90, 0.01);
    rotator.Stop();
    Step();
    EXPECT_NEAR(rotator.GetTransform().EulerAngles().y, 10, 0.01);
}

TEST_F(Props, ThePointerMakesAnObjectGlow) {
    const auto& box = Spawn<MeshRenderer>(
        R"({"MeshRenderer": {}, "BoxCollider": {}, "GlowObject": {"GlowColor": "#00ff00"}, "MouseGlowActivator": {}})");
    // The pointer is first over the middle, where the box is, then near the corner, off it; a
    // second is enough for the fade each way.
    for (const auto& [place, expected] : {std::pair(Side / 2.0F, Color::Green), {1.0F, Color::Black}}) {
        InputFeed::TouchMove(0, {place, place});
        StepSeconds(1);
        EXPECT_EQ(box.SharedMaterial()->GetColor("_GlowColor"), expected);
    }
}

TEST_F(Props, TheOcclusionPassDrawsItsLayersWithOneMaterial) {
    // The tint is one of the renderer's own values, so it still colours the quad when the pass
    // draws it with the shared material.
    Spawn(
        R"({"position": [-0.5, 0, 0], "MeshRenderer": {"mesh": "Meshes/Quad", "values": {"_TintColor": "#0000ff"}}})");
    Spawn(R"({"position": [0.5, 0, 0], "layer": "People", "MeshRenderer": {"mesh": "Meshes/Quad"}})");
    OcclusionRendererData data;
    data.SetObjectIdsMaterial(Material::Create("Unlit"));
    data.SetLayerMask(LayerMask::Of(Layers::Default));
    RenderTexture ids(16, 16);
    camera.targetTexture = &ids;
    // The pass is run directly, without a Draw, so the texture holds nothing but what this pass
    // drew.
    data.Create().Setup().Execute(camera);
    EXPECT_TRUE(LooksLike(At(ids.ReadPixels(), -0.5F, 0), Color::Blue));
    EXPECT_TRUE(LooksLike(At(ids.ReadPixels(), 0.5F, 0), Color::Black));
}

TEST_F(Props, TheMaterialReportNamesBrokenMaterials) {
    // With nothing broken the report still lists the open scenes and its heading, and is kept in the data folder.
    Spawn(R"({"MaterialListHelper": {}})");
    Step();
    EXPECT_EQ(TakeLogged("[TEST]: Open Scenes: \n"), 1);
    EXPECT_EQ(TakeLogged("Text file saved to: " + (DataPath() / "Playtest_").string()), 1);
    std::vector<std::string> reports;
    // Reports are found by their prefix, as the rest of the file name is not fixed.
    for (const auto& entry : std::filesystem::directory_iterator(DataPath())) {
        if (entry.path().filename().string().starts_with("Playtest_")) reports.push_back(ReadFile(entry.path()));
    }
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_TRUE(reports[0].starts_with("Open Scenes: \n")) << reports[0];
    EXPECT_TRUE(reports[0].ends_with("\nBroken Materials: \n")) << reports[0];

    Material broken(Shader::Error());
    broken.SetName("Rust");
    Add<MeshRenderer>().SetSharedMaterial(&broken);
    Spawn(R"({"MaterialListHelper": {}, "generator": {"m_material": [{}], "m_w": 2, "m_h": 2}})");
    Step();
    EXPECT_EQ(TakeLogged("Broken Materials: \nRust (Material)\n"), 1);
    // The generator's 2 by 2 grid adds four renderers to the broken one above.
    EXPECT_EQ(FindObjectsOfType<MeshRenderer>().size(), 5U);
}

}  // namespace

}  // namespace karvex::graphics
