/*
 * Shows widgets described in JSON, draws a frame without a window and compares single pixels with
 * their expected colours. The points follow from the layout: widgets are centred on (640, 360)
 * unless placed otherwise, and y grows upwards, so a widget of size 100 covers x from 590 to 689.
 * Draw renders before it reads the screen, and Graphics::Stats then describes that frame. Tests
 * that show several canvases in turn mostly destroy each one, as it would otherwise be drawn with
 * the next.
 */
#include <fmt/core.h>

#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "support/engine/widget_fixture.h"

namespace karvex {
namespace {

class WidgetDrawing : public WidgetTest {
protected:
    WidgetDrawing() { Graphics::OpenOffscreen(); }

    static Bitmap Draw() {
        Graphics::DrawFrame();
        return Graphics::ReadScreen();
    }

    // Goes in front of other widgets, hence the comma at its end. It is drawn first, so a pixel
    // that stays black shows that nothing covered it.
    const std::string _blackGround = R"("Ground": {"Image": {"color": "black"}},)";
};

TEST_F(WidgetDrawing, MasksCutAndGroupsFade) {
    ShowWidgets(_blackGround + R"("Window": {"Rect": {"size": 100}, "Mask": {}, "CanvasGroup": {"alpha": 0.5},
        "children": {"Big": {"Rect": {"size": 400}, "Image": {"color": "red"}}}})");
    const Bitmap screen = Draw();
    // 689 is the last column inside the mask, where red at half opacity over black gives 128. The
    // child itself would reach far beyond 690.
    EXPECT_NEAR(screen.At(689, 360).r, 128, 2);
    EXPECT_EQ(screen.At(690, 360).r, 0);
}

TEST_F(WidgetDrawing, ARoundMaskKeepsWhatIsBelowItInsideItsCircle) {
    // What slides across a round picture must not show at the corners of its square.
    ShowWidgets(_blackGround + R"("Badge": {"Rect": {"size": 200}, "Mask": {"circle": true},
        "children": {"Band": {"Rect": {"size": [400, 400]}, "Image": {"color": "red"}}}})");
    const Bitmap screen = Draw();
    EXPECT_EQ(screen.At(640, 360).r, 255);
    EXPECT_EQ(screen.At(735, 360).r, 255);
    // 60 to the right and 60 up is about 85 from the centre, inside the radius of 100. The corners
    // below, at 90 and 90, are about 127 away.
    EXPECT_EQ(screen.At(700, 420).r, 255);
    EXPECT_EQ(screen.At(730, 450).r, 0) << "a corner of the square";
    EXPECT_EQ(screen.At(550, 270).r, 0) << "a corner of the square";
    EXPECT_EQ(screen.At(745, 360).r, 0) << "beyond the circle";
}

TEST_F(WidgetDrawing, RadialFillOfARingRunsClockwiseFromTheTop) {
    ShowWidgets(_blackGround + R"("Ring": {"Rect": {"size": 200},
        "Image": {"color": "red", "circle": true, "ring": 20, "fill": 0.75, "fillDirection": "Radial"}})");
    const Bitmap screen = Draw();
    // The ring lies between 80 and 100 from the centre, and this point, 64 right and 64 up, is
    // about 90 away. The missing quarter is the top left one, the last reached clockwise, and the
    // point at (660, 380) is in the hole.
    EXPECT_EQ(screen.At(704, 424).r, 255);
    EXPECT_EQ(screen.At(576, 296).r, 255);
    EXPECT_EQ(screen.At(576, 424).r, 0);
    EXPECT_EQ(screen.At(660, 380).r, 0);
}

TEST_F(WidgetDrawing, PicturesAreContainedCoveredOrSliced) {
    // Eight by four texels: two red columns on the left, the rest green.
    const auto texture = CreateAsset<Texture>(8, 4);
    // Without blending between texels, a point just beside the red columns is pure green.
    texture->filter = TextureFilter::Point;
    for (int texel = 0; texel < 32; ++texel)
        texture->SetPixel(texel % 8, texel / 8, texel % 8 < 2 ? Color::Red : Color::Green);

    // Contained, the picture is 100 by 50 and ends at y = 385, so 400 is ground. Covering, it is
    // 200 wide and its middle four columns show, which are green. The circle has a radius of 50,
    // and its point is about 64 away. Sliced, the two red columns keep their own size, 590 and
    // 591, and the green begins at 592.
    const std::tuple<std::string, int, int, Color> cases[] = {
        {R"({})", 600, 360, Color::Red},
        {R"({})", 600, 400, Color::Black},
        {R"({"fit": "Cover"})", 600, 400, Color::Green},
        {R"({"fit": "Cover", "circle": true})", 595, 405, Color::Black},
        {R"({"slice": [2, 1]})", 591, 400, Color::Red},
        {R"({"slice": [2, 1]})", 593, 400, Color::Green},
    };
    for (const auto& [image, x, y, color] : cases) {
        SceneObject& canvas = ShowWidgets(_blackGround + R"("Photo": {"Rect": {"size": 100}, "Image": )" + image + "}");
        Part<Image>("Photo").SetTexture(texture);
        EXPECT_EQ(Draw().At(x, y), Color32::From(color)) << image << " at " << x << ", " << y;
        DestroyImmediate(canvas);
    }
}

TEST_F(WidgetDrawing, GradientAndBorderFollowTheColour) {
    ShowWidgets(_blackGround +
                R"("Plate": {"Rect": {"size": 100}, "Image": {"color": "red", "gradient": "#800000", "border": 4}})");
    auto& plate = Part<Image>("Plate");
    plate.SetColor(Color::Green);
    const Color32 low = Draw().At(640, 315);
    EXPECT_EQ(low.r, 0);
    // The gradient keeps its proportion to the colour: red to half red becomes green to half
    // green. Just above the border, about 5.5 of 100 up, that is 128 + 127 * 0.055, or 135.
    EXPECT_NEAR(low.g, 135, 3);
    plate.SetAlpha(0);
    // This point lies in the border, which must vanish along with the fill.
    EXPECT_EQ(Draw().At(640, 311), Color32::From(Color::Black));
}

TEST_F(WidgetDrawing, APressedControlTintsItsHighlightTargetOrElseAllOfItself) {
    // A white card with a white foot; pressed, the foot alone is tinted when it is the target.
    const std::string card = R"("Card": {"Rect": {"size": [400, 200]}, "Image": {"color": "white"},
        "Button": {"pressedScale": 1, "pressedColor": "#808080"HIGHLIGHT},
        "children": {"Foot": {"Rect": {"anchor": "fill-bottom", "height": 60}, "Image": {"color": "white"},
          "children": {"Price": {"Rect": {"size": 20}, "Image": {"color": "white"}}}}}})";
    // The second value is the shade of the card above its foot while pressed: tinted to 128 when
    // there is no target, still white when the foot is the target.
    const std::pair<std::string, int> cases[] = {{"", 128}, {R"(, "highlightTarget": "Foot")", 255}};
    for (const auto& [highlight, cardShade] : cases) {
        std::string children = card;
        children.replace(children.find("HIGHLIGHT"), 9, highlight);
        SceneObject& canvas = ShowWidgets(_blackGround + children);
        EXPECT_EQ(Draw().At(640, 400).r, 255) << highlight;
        InputFeed::TouchDown(0, {640, 400});
        Step();
        const Bitmap pressed = Draw();
        EXPECT_NEAR(pressed.At(640, 400).r, cardShade, 2) << highlight;
        EXPECT_NEAR(pressed.At(560, 290).r, 128, 2) << "the foot, " << highlight;
        EXPECT_NEAR(pressed.At(640, 290).r, 128, 2) << "what the foot holds, " << highlight;
        InputFeed::TouchUp(0, {640, 400});
        Step();
        EXPECT_EQ(Draw().At(560, 290).r, 255) << highlight;
        DestroyImmediate(canvas);
    }
}

TEST_F(WidgetDrawing, ModifierChangesTheMeshWhileEnabled) {
    class LeftHalf : public MeshModifier {
        // Cuts along a line through the widget's centre and keeps the side to the left, so x = 660
        // is empty.
        void ModifyMesh(WidgetMesh& mesh) override { mesh.Clip({}, Vector2::Left); }
    };
    ShowWidgets(_blackGround + R"("Plate": {"Rect": {"size": 100}, "Image": {}})");
    auto& modifier = SceneObject::Find("Plate")->AddComponent<LeftHalf>();
    EXPECT_EQ(Draw().At(660, 360).r, 0);
    // The widget itself is not touched, so switching the modifier off must be enough to have the
    // mesh built again.
    modifier.SetEnabled(false);
    EXPECT_EQ(Draw().At(660, 360).r, 255);
}

TEST_F(WidgetDrawing, UnknownSpriteIsNamedAndShownAsAPlaceholder) {
    ShowWidgets(_blackGround + R"("Icon": {"Rect": {"size": 100}, "Image": {}})");
    Part<Image>("Icon").SetSprite("no-such-icon");
    EXPECT_EQ(Draw().At(640, 385), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(TakeLogged("no-such-icon"), 1);
}

TEST_F(WidgetDrawing, AnImageThatBlendsInAtNoOpacityIsNotDrawnAtAll) {
    // The second colour has no opacity but is not black, so the alpha alone must decide. Canvases
    // are not destroyed between rounds here, so the one case that draws stands last, where its
    // triangles cannot count in another round.
    for (const auto& [color, drawn] : {std::pair{"#00000000", false}, {"#ff802000", false}, {"#00000001", true}}) {
        ShowWidgets(fmt::format(R"("Cover": {{"Image": {{"color": "{}", "touch": false}}}})", color));
        const Bitmap screen = Draw();
        EXPECT_EQ(Graphics::Stats().triangles > 0, drawn) << color;
        EXPECT_EQ(screen.At(640, 360).r, 0) << color;
    }
}

TEST_F(WidgetDrawing, LargePlainShapesDrawApartFromTheTextAndLookTheSame) {
    // A dimmed screen and a panel on it are drawn together without the glyph atlas; the text on the panel and a small
    // plain mark beside it are drawn with it, in one more call, as before.
    ShowWidgets(R"("Ground": {"Image": {"color": "red"}},
        "Dim": {"Image": {"color": "#0000ff80"}},
        "Panel": {"Rect": {"size": [600, 300]}, "Image": {"color": "#000000"}},
        "Text": {"Rect": {"size": [400, 100]}, "Label": {"text": "HHHH", "size": 80, "color": "white"}},
        "Mark": {"Rect": {"size": 20, "offset": [250, 0]}, "Image": {"color": "#00ff00"}})");
    const Bitmap screen = Draw();
    EXPECT_EQ(Graphics::Stats().drawCalls, 2);
    const Color32 dimmed = screen.At(100, 100);
    // The blue has an alpha of 128 of 255, which leaves 127 of the red and adds 128 of blue.
    EXPECT_NEAR(dimmed.r, 127, 1);
    EXPECT_EQ(dimmed.g, 0);
    EXPECT_NEAR(dimmed.b, 128, 1);
    EXPECT_EQ(screen.At(640 - 280, 360), (Color32{0, 0, 0, 255})) << "the panel";
    EXPECT_EQ(screen.At(890, 360), (Color32{0, 255, 0, 255})) << "the mark";
    int white = 0, dark = 0;
    // Walks along the middle row of the label, where both letter strokes and gaps must be found.
    // Without the atlas, the letters would come out as solid blocks or not at all.
    for (int x = 440; x < 840; ++x) {
        const Color32 pixel = screen.At(x, 360);
        white += pixel.r == 255 && pixel.g == 255;
        dark += pixel.r == 0 && pixel.g == 0;
    }
    EXPECT_GT(white, 20) << "the letters' strokes";
    EXPECT_GT(dark, 20) << "the panel between the letters";
}

TEST_F(WidgetDrawing, StillScreenCostsNoWorkAndAChangeRebuildsOneMesh) {
    ShowWidgets(R"("Gallery": {"base": "ui/Gallery", "override": {"Wait": null}})");
    StepSeconds(0.5F);
    Draw();
    EXPECT_LE(Graphics::Stats().drawCalls, 8);
    // Kept as a copy, taken once the gallery has settled and been drawn, so that later counts can
    // be held against it.
    const WidgetStatistics before = WidgetSystem::Statistics();
    StepFrames(3);
    Draw();
    EXPECT_EQ(WidgetSystem::Statistics().layouts, before.layouts);
    EXPECT_EQ(WidgetSystem::Statistics().batchRebuilds, before.batchRebuilds);

    Part<Label>("Header/Title").SetText("Store");
    Draw();
    // Compared with the count from before the still frames, so this also shows that those frames
    // rebuilt no mesh.
    EXPECT_EQ(WidgetSystem::Statistics().meshRebuilds, before.meshRebuilds + 1);
}

}  // namespace
}  // namespace karvex
