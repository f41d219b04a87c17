/*
 * Draws text placed in the world and judges it by the pixels on screen. The fixture sets up a
 * camera, spawns yellow text and coloured squares, and counts the yellow pixels after each draw.
 * The tests then move, turn, cover or change things, draw again and compare the counts, so a count
 * is only current after a new `Draw()`.
 */
#include "engine/render/world_text.h"

#include <fmt/core.h>

#include "engine/render/mesh_renderer.h"
#include "support/engine/drawing_test.h"

namespace karvex {
namespace {

class WorldTexts : public DrawingTest {
protected:
    // The text goes into the JSON unescaped, so it must hold no quotes or backslashes. Its yellow
    // is the colour that `LitPixels` looks for.
    WorldText& AddText(std::string_view text, Vector3 position) {
        return Spawn<WorldText>(fmt::format(R"({{"position": {}, "WorldText": {{"text": "{}", "size": 0.9,
                                                 "color": "#ffff00", "resolution": 48}}}})",
                                            ToJsonText(position), text));
    }

    MeshRenderer& AddSquare(std::string_view color, Vector3 position) {
        return Spawn<MeshRenderer>(fmt::format(
            R"({{"position": {}, "scale": [2.5, 2.5, 1], "MeshRenderer": {{"mesh": "Meshes/Quad", "material": {{"shader": "Unlit", "color": "{}"}}}}}})",
            ToJsonText(position), color));
    }

    /// The pixels of the screen that show the text's colour, and those that show it left and right of the middle.
    struct Lit {
        int all = 0;
        int left = 0;
        int right = 0;
    };
    // Samples each pixel at its centre, mapped to -1 to 1 on both axes; column 0 lies at 1 /
    // `Side` - 1. Yellow needs strong red and green with little blue, so the blue wall never
    // counts, nor do faint letter edges.
    Lit LitPixels() const {
        Lit lit;
        for (int row = 0; row < Side; ++row) {
            for (int column = 0; column < Side; ++column) {
                const float x = (static_cast<float>(column) + 0.5F) / Side * 2 - 1;
                const float y = (static_cast<float>(row) + 0.5F) / Side * 2 - 1;
                const Color seen = At(x, y);
                if (seen.r < 0.5F || seen.g < 0.5F || seen.b > 0.3F) continue;
                ++lit.all;
                (x < 0 ? lit.left : lit.right) += 1;
            }
        }
        return lit;
    }

    Camera& camera = AddFlatCamera();
};

TEST_F(WorldTexts, ALineIsDrawnAboutItsPlaceFacingTheCameraHoweverItsObjectTurns) {
    WorldText& text = AddText("88", {0, 0, 2});
    Draw();
    Keep("world_text");
    const Lit straight = LitPixels();
    EXPECT_GT(straight.all, 60) << "two tall digits";
    EXPECT_GT(straight.left, 20);
    EXPECT_GT(straight.right, 20) << "centred on its object";

    // Turned edge-on, a flat mesh would vanish: the letters turn with the camera instead.
    text.GetTransform().SetLocalEulerAngles({0, 90, 0});
    Draw();
    // Turning the object must change nothing at all, so the counts are equal. Rolling the camera
    // puts the letters on other pixels, hence the tolerance of a fifth below.
    EXPECT_EQ(LitPixels().all, straight.all);
    camera.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Draw();
    EXPECT_NEAR(LitPixels().all, straight.all, straight.all / 5) << "upright on a turned screen too";
    camera.GetTransform().SetLocalEulerAngles({});

    // Moved to the right half, it shows only there; a new text is set anew.
    text.GetTransform().SetPosition({0.5F, 0, 2});
    text.SetText("8");
    Draw();
    const Lit moved = LitPixels();
    EXPECT_GT(moved.all, 20);
    EXPECT_LT(moved.all, straight.all);
    EXPECT_EQ(moved.left, 0);

    text.SetText("");
    Draw();
    EXPECT_EQ(LitPixels().all, 0);
}

TEST_F(WorldTexts, WhatStandsInFrontHidesTheTextAndWhatLiesBehindShowsThroughAroundItsLetters) {
    AddText("88", {0, 0, 2});
    MeshRenderer& wall = AddSquare("#0000ff", {0, 0, 3});
    Draw();
    EXPECT_GT(LitPixels().all, 60) << "over the wall behind it";
    EXPECT_TRUE(LooksLike(At(0.95F, 0.95F), Color::Blue)) << "the wall shows between and around the letters";

    // The camera looks along +Z: at 3 the wall was behind the text, which stands at 2, and at 1 it
    // is in front.
    wall.GetTransform().SetPosition({0, 0, 1});
    Draw();
    EXPECT_EQ(LitPixels().all, 0) << "a wall in front hides it";
}

TEST_F(WorldTexts, TheBoundsHoldTheLettersSoThatCamerasThatSeeThemDrawThem) {
    WorldText& text = AddText("8888", {3, 0, 2});
    const Bounds bounds = text.WorldBounds();
    for (const Vertex& vertex : text.Letters().vertices) {
        // Vertices are offsets from the object's place in world units, so adding the position is
        // enough here.
        EXPECT_TRUE(bounds.Contains(text.GetTransform().Position() + vertex.position));
    }
    // Without any letters the loop above would pass having checked nothing.
    EXPECT_FALSE(text.Letters().vertices.empty());
    Draw();
    EXPECT_EQ(LitPixels().all, 0) << "out of the picture";
}

}  // namespace
}  // namespace karvex
