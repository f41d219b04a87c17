/*
 * Checks the layout, gradient and label helpers of the UI framework against exact numbers. A
 * typical test builds a small widget tree from JSON with ShowWidgets, fetches components by name
 * with Part, changes them, and compares the resulting anchors, positions, colours or text.
 * Components that react over time are driven by Step, so the place of a Step between a change and
 * its check is part of what is tested. The gradient tests call ModifyMesh on a mesh of their own
 * instead of reading a drawn one. Where positions or sizes depend on the screen, the size is set
 * before the widgets are shown.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/errors.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/anchor_position.h"
#include "framework/ui/layout/panels.h"
#include "framework/ui/layout/rect_transform_extensions.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/text/label_helpers.h"
#include "framework/ui/text/label_layout.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

namespace {

using Layout = UiTest;
namespace Rects = RectTransformExtensions;

TEST_F(Layout, DockSizesFromTheScreenWhenTheContentHasNoSize) {
    Screen::SetSize(1920, 1080);
    ShowWidgets(R"("Box": { "Rect": { "size": [300, 0], "offset": [15, 25] } })");
    auto& box = Part<RectTransform>("Box");
    box.SetSizeDelta({300, 0});

    // The zero height is the case under test: the width of 300 is kept, while the missing height
    // is filled with the screen's 1080.
    Rects::SetLayoutDock(box, LayoutDock::CENTER);
    EXPECT_EQ(box.SizeDelta(), (Vector2{300, 1080}));
    EXPECT_EQ(box.AnchorMin(), (Vector2{0.5F, 0.5F}));
    EXPECT_EQ(box.AnchorMax(), (Vector2{0.5F, 0.5F}));
    EXPECT_EQ(box.Pivot(), (Vector2{0.5F, 0.5F}));

    // The anchors now span the parent's whole width along its top edge, so both x offsets must be
    // 0 for the box to match that width exactly.
    Rects::SetLayoutDock(box, LayoutDock::HORIZONTALUP);
    EXPECT_EQ(box.AnchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(box.AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(box.OffsetMin().x, 0);
    EXPECT_EQ(box.OffsetMax().x, 0);
    EXPECT_EQ(box.Pivot(), (Vector2{0.5F, 1}));
}

TEST_F(Layout, EdgeSettersKeepTheirValueAndTheOtherAxis) {
    ShowWidgets(R"("Box": { "Rect": { "anchor": "fill", "margin": [4, 6, 8, 10] } })");
    auto& box = Part<RectTransform>("Box");
    const Vector2 min = box.OffsetMin();
    const Vector2 max = box.OffsetMax();
    // Each setter writes one component of one offset and leaves the other axis alone. Values go in
    // with their sign unchanged: 40 for the right edge is stored as 40, not as an inset of -40.
    Rects::SetLeft(box, -30);
    Rects::SetTop(box, 12);  // the lower edge
    EXPECT_EQ(box.OffsetMin(), (Vector2{-30, 12}));
    Rects::SetRight(box, 40);
    EXPECT_EQ(box.OffsetMax(), (Vector2{40, max.y}));
    Rects::SetBottom(box, -2);  // the upper edge
    EXPECT_EQ(box.OffsetMax(), (Vector2{40, -2}));
    // The starting margins differ from the values set, so the checks above cannot pass on an
    // untouched box.
    EXPECT_NE(min, box.OffsetMin());

    Rects::SetAnchors(box, 0.1F, 0.2F, 0.9F, 0.8F);
    EXPECT_EQ(box.AnchorMin(), (Vector2{0.1F, 0.2F}));
    EXPECT_EQ(box.AnchorMax(), (Vector2{0.9F, 0.8F}));
    // The rates become the span between the anchors, centred on 0.5: a width of 0.5 gives 0.25 to
    // 0.75, and a height of 0.25 gives 0.375 to 0.625. The anchors set before had the same centre,
    // so this does not show whether the old centre or the parent's is used.
    Rects::SetSizeDeltaInParentRate(box, 0.5F, 0.25F);
    EXPECT_EQ(box.AnchorMin(), (Vector2{0.25F, 0.375F}));
    EXPECT_EQ(box.AnchorMax(), (Vector2{0.75F, 0.625F}));
}

TEST_F(Layout, SmallestValueAboveZero) {
    // Zeros and negative numbers are both skipped, so the result is 3 and not -5 or 0.
    EXPECT_EQ(Rects::MinNonZero(std::array{0.0F, -5.0F, 7.0F, 3.0F}), 3);
    EXPECT_EQ(Rects::MinNonZero(std::array{9, 0, 4}), 4);
    // With nothing above zero there is no answer to return, and the call throws instead of giving
    // 0.
    EXPECT_THROW(Rects::MinNonZero(std::array{0, -1}), InvalidOperationError);
}

TEST_F(Layout, CornersOnTheScreenEdgeOrHiddenAreNotVisible) {
    ShowWidgets(R"("Inside": { "Rect": { "anchor": "center", "size": [200, 100] } },
        "AtEdge": { "Rect": { "anchor": "right", "size": [200, 100] } },
        "Hidden": { "Rect": { "anchor": "center", "size": [200, 100] } })");
    auto& hidden = Part<RectTransform>("Hidden");
    // Hidden has the same rect as Inside, so a count of 0 for it can come only from its being
    // inactive.
    hidden.GetSceneObject().SetActive(false);
    // Sees the world as the canvas lays it out: one unit a pixel.
    auto& camera = Spawn<Camera>(R"({ "Camera": { "orthographic": true, "orthographicSize": 360 } })");
    // An orthographic size of 360 is half the view's height, so a camera centred at y 360 sees
    // from 0 to 720. Moving it changes which corners fall on the edge and breaks the counts below.
    camera.GetTransform().SetPosition({640, 360, -100});
    const auto corners = [&](const char* name) {
        return Rects::CountCornersVisibleFrom(&Part<RectTransform>(name), &camera);
    };
    EXPECT_EQ(corners("Inside"), 4);
    EXPECT_TRUE(Rects::IsFullyVisibleFrom(&Part<RectTransform>("Inside"), &camera));
    // The two right-hand corners lie exactly on the edge of the view and do not count; the two
    // left-hand ones, 200 units further in, do. Two of four is enough for visible but not for
    // fully visible.
    EXPECT_EQ(corners("AtEdge"), 2);
    EXPECT_TRUE(Rects::IsVisibleFrom(&Part<RectTransform>("AtEdge"), &camera));
    EXPECT_FALSE(Rects::IsFullyVisibleFrom(&Part<RectTransform>("AtEdge"), &camera));
    EXPECT_EQ(Rects::CountCornersVisibleFrom(&hidden, &camera), 0);
    // A null camera gives 0 corners rather than an error.
    EXPECT_EQ(Rects::CountCornersVisibleFrom(&Part<RectTransform>("Inside"), nullptr), 0);
    // The forms without a camera must agree with the camera's results, including the rule for
    // corners on the edge.
    EXPECT_TRUE(Rects::IsFullyVisible(Part<RectTransform>("Inside")));
    EXPECT_EQ(Rects::CountCornersVisible(Part<RectTransform>("AtEdge")), 2);
    EXPECT_FALSE(Rects::IsVisible(hidden));
}

TEST_F(Layout, OffsetGradientStopsShortAndDropsFractionsOfASteps) {
    ShowWidgets(R"("Shade": { "Image": {}, "CustomGradient": { "Offset": 0.25, "StartColor": "#fdfdfd",
        "EndColor": "black" } })");
    WidgetMesh mesh;
    mesh.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, Color::White);
    // This quad lies wholly in the bottom quarter of the mesh. It must come out black, which shows
    // that the gradient runs over the bounds of all the vertices together; measured on its own,
    // its top would be lit.
    mesh.AddQuad({0, 10, 100, 10}, {0, 0, 1, 1}, Color::White);
    Part<CustomGradient>("Shade").ModifyMesh(mesh);
    for (const WidgetVertex& vertex : mesh.vertices) {
        // The top is three quarters of the way from black to 253, less the fraction; the bottom quarter is black.
        const int expected = vertex.position.y >= 100 ? 189 : 0;
        EXPECT_EQ(vertex.color.r, expected) << vertex.position.y;
        EXPECT_EQ(vertex.color.a, 255);
    }
}

// A colour that falls half-way between two bytes takes the even one: 2.5 of 255 is 2, and 128.5 is 128.
TEST_F(Layout, GradientColoursRoundTiesToTheEvenByte) {
    // Both ends have the same colour, so a vertex's place cannot alter the value to be rounded.
    // Rounding halves up would give 3 and 129 here. No Offset is set, unlike in the test above,
    // where 189.75 is cut to 189.
    ShowWidgets(R"("Shade": { "Image": {}, "CustomGradient": { "StartColor": [0.00980392192, 0.503921568, 1, 1],
        "EndColor": [0.00980392192, 0.503921568, 1, 1] } })");
    WidgetMesh mesh;
    mesh.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, Color::White);
    Part<CustomGradient>("Shade").ModifyMesh(mesh);
    for (const WidgetVertex& vertex : mesh.vertices) {
        EXPECT_EQ(vertex.color.r, 2);
        EXPECT_EQ(vertex.color.g, 128);
    }
}

// The wave's clock moves at each mesh pass by half the frame's time, and turns once it is past an end; a vertical
// gradient rebuilt as often keeps its colours.
TEST_F(Layout, HorizontalGradientRunsAsAWaveOnlyWhileAnimated) {
    ShowWidgets(R"("Shade": { "Image": {}, "CustomGradient": { "GradientType": "Horizontal", "AnimateColor": true,
        "StartColor": "white", "EndColor": "black" } }, "Upright": { "Image": {}, "CustomGradient": {
        "AnimateColor": true, "StartColor": "white", "EndColor": "black" } })");
    // Each call is one mesh pass, so on an animated horizontal gradient merely reading the colours
    // also moves the wave on. Extra calls would upset the frame counts below.
    const auto leftAndRight = [](CustomGradient& gradient) {
        WidgetMesh mesh;
        mesh.AddQuad({0, 0, 100, 10}, {0, 0, 1, 1}, Color::White);
        gradient.ModifyMesh(mesh);
        const auto byX = [](const WidgetVertex& a, const WidgetVertex& b) { return a.position.x < b.position.x; };
        return std::pair(std::ranges::min(mesh.vertices, byX).color.r, std::ranges::max(mesh.vertices, byX).color.r);
    };
    auto& gradient = Part<CustomGradient>("Shade");
    auto& upright = Part<CustomGradient>("Upright");
    // A rebuild a frame for half a second moves the wave a quarter of the way: the left edge is a quarter darker.
    std::pair<std::uint8_t, std::uint8_t> wave;
    const auto firstStill = leftAndRight(upright);
    // Twenty-five frames in half a second are 0.02 seconds each, and each pass adds half of that,
    // 0.01. The clock reaches 0.25, and the left edge falls from 255 to about 191.
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        wave = leftAndRight(gradient);
        EXPECT_EQ(leftAndRight(upright), firstStill);
    }
    EXPECT_NEAR(wave.first, 191, 2);
    // On past the end, the clock turns back, and the left edge lightens again.
    for (int frame = 0; frame < 80; ++frame) {
        // Eighty more passes add 0.8 to the 0.25 already run, which takes the clock just past 1,
        // where it turns.
        Step();
        wave = leftAndRight(gradient);
    }
    const std::uint8_t turned = wave.first;
    Step();
    // One pass changes the edge by about 2.5 of 255, enough for a strict comparison of bytes to
    // see the direction.
    EXPECT_GT(leftAndRight(gradient).first, turned);
    // Stopped, the gradient runs from the start colour to the end colour again, wherever the wave had got to.
    ASSERT_TRUE(gradient.SetField("AnimateColor", JsonValue(false)));
    EXPECT_EQ(leftAndRight(gradient), (std::pair<std::uint8_t, std::uint8_t>(255, 0)));
}

TEST_F(Layout, TitleAndInformationFromKeysAndTexts) {
    // The setter's two fields name the child labels that it fills.
    ShowWidgets(R"("Setter": { "TitleInfoSetter": { "label": "Title", "information": "Info" }, "children": {
        "Title": { "Label": {} }, "Info": { "Label": {} } } })");
    auto& setter = Part<TitleInfoSetter>("Setter");
    // With the flag true the string is a key whose localized text takes the arguments. With false,
    // as in the next call, the string is itself the pattern.
    setter.SetLocalizedLabel("MissionXpReward", true, 40);
    setter.SetLocalizedInfo("{0} of {1} left", false, 3, 7);
    setter.SetInfoColor(Color::Red);
    EXPECT_EQ(Part<Label>("Title").Text(), "40 XP");
    EXPECT_EQ(Part<Label>("Info").Text(), "3 of 7 left");
    EXPECT_EQ(Part<Label>("Info").GetColor(), Color::Red);
}

TEST_F(Layout, ALabelTakesItsKeysTextWithTheFixedArgumentsWhenItStarts) {
    ShowWidgets(R"("Reward": { "Label": { "text": "unset" },
        "LocalizeWithParameters": { "key": "MissionXpReward", "args": ["120"] } })");
    // No Step comes first: the key's text has replaced "unset" by the time ShowWidgets returns.
    EXPECT_EQ(Part<Label>("Reward").Text(), "120 XP");
}

TEST_F(Layout, SplitDigitsShowTheLowestDigitsOfTheValueAndZerosAbove) {
    // The digit labels are listed from the lowest place up, so D0 shows the units.
    ShowWidgets(R"("Digits": { "SplitDigitUILabel": { "_digits": ["D0", "D1", "D2"] }, "children": {
        "D0": { "Label": {} }, "D1": { "Label": {} }, "D2": { "Label": {} } } })");
    auto& digits = Part<SplitDigitUILabel>("Digits");
    // Three labels hold 1002 as "002", dropping the thousands. A negative value shows zeros, yet
    // Value still returns the number that was set.
    for (const auto& [value, shown] : {std::pair{1002, "002"}, {42, "042"}, {0, "000"}, {-7, "000"}}) {
        digits.SetValue(value);
        EXPECT_EQ(Part<Label>("D2").Text() + Part<Label>("D1").Text() + Part<Label>("D0").Text(), shown) << value;
        EXPECT_EQ(digits.Value(), value);
    }
    // Set writes a single place, counted from the units at 0, so index 1 is the tens label.
    digits.Set(1, 9);
    EXPECT_EQ(Part<Label>("D1").Text(), "9");
}

TEST_F(Layout, PanelFadedOutLetsTouchesThroughAndSwitchesItsControlsOffUntilItShowsAgain) {
    ShowWidgets(R"("Panel": { "Rect": {}, "CanvasGroup": { "alpha": 0.5 }, "UIPanel": { "autoDisableSelectable": true },
        "children": { "Press": { "Rect": { "size": [100, 40] }, "Button": {} } } })");
    auto& group = Part<CanvasGroup>("Panel");
    std::vector<std::pair<float, float>> changes;
    Part<UIPanel>("Panel").OnPanelAlphaChange.Subscribe(&group,
                                                        [&](float from, float to) { changes.emplace_back(from, to); });
    group.SetAlpha(0);
    // The panel picks up the new alpha during the frame, so the checks need this Step after
    // SetAlpha.
    Step();
    EXPECT_FALSE(group.BlocksRaycasts());
    EXPECT_FALSE(Part<Button>("Press").Enabled());
    // An alpha of 0.8 is enough to bring touches and controls back; full opacity is not required.
    group.SetAlpha(0.8F);
    Step();
    EXPECT_TRUE(group.BlocksRaycasts());
    EXPECT_TRUE(Part<Button>("Press").Enabled());
    // One event comes for each change, and each starts from the alpha at which the previous one
    // ended.
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{0.5F, 0}, {0, 0.8F}}));
}

/// At 1920 by 1080 the screen is 1280 by 720 units, 1.5 pixels each, and the panels are centred on it.
TEST_F(Layout, PinnedObjectStandsOnItsPanelsSideOrCorner) {
    Screen::SetSize(1920, 1080);
    const struct {
        const char* container;
        AnchorPositionToUiPanel::Side side;
        // Counted in units, so it grows by 1.5 on the screen: 4 above the top of Clipping, which
        // is at 690 pixels, gives 696.
        Vector2 pixelOffset;
        // A share of the panel's own size: Clipping is 600 pixels wide from x 660, so 0.25 moves
        // the pin to 810.
        Vector2 relativeOffset;
        Vector2 expected;
    } cases[] = {
        {"Open", AnchorPositionToUiPanel::Side::TopRight, {}, {}, {1920, 1080}},
        {"Open", AnchorPositionToUiPanel::Side::Left, {}, {}, {0, 540}},
        // Halves round to the even neighbour, in units.
        {"Open", AnchorPositionToUiPanel::Side::Center, {-0.5F, 0}, {}, {960, 540}},
        {"Open", AnchorPositionToUiPanel::Side::Center, {-1.5F, 0}, {}, {957, 540}},
        {"Clipping", AnchorPositionToUiPanel::Side::BottomLeft, {}, {0.25F, 0}, {810, 390}},
        {"Clipping", AnchorPositionToUiPanel::Side::Top, {0, 4}, {}, {960, 696}},
    };
    int number = 0;
    for (const auto& [container, side, pixelOffset, relativeOffset, expected] : cases) {
        // A fresh name for each case gives Part one distinct pin to look up.
        const std::string name = "Pin" + std::to_string(++number);
        // Doubled braces are fmt's escape for the braces of the JSON; each single pair takes the
        // next argument, so the order of the arguments matters.
        ShowWidgets(fmt::format(R"("Open": {{ "Rect": {{ "anchor": "fill" }}, "Panel": {{}} }},
            "Clipping": {{ "Rect": {{ "anchor": "center", "size": [400, 200] }}, "Panel": {{ "clip": true }} }},
            "{}": {{ "Rect": {{ "size": [10, 10] }}, "AnchorPositionToUiPanel": {{
            "container": "{}", "side": "{}", "runOnlyOnce": false, "pixelOffset": [{}, {}],
            "relativeOffset": [{}, {}] }} }})",
                                name, container, EnumName(side), pixelOffset.x, pixelOffset.y, relativeOffset.x,
                                relativeOffset.y));
        Transform& pin = Part<Transform>(name);
        EXPECT_EQ(pin.Position().XY(), expected) << container << " " << EnumName(side);
        // It keeps to the panel while it pins in every frame.
        pin.SetPosition({5, 5, 0});
        Step();
        EXPECT_EQ(pin.Position().XY(), expected);
    }
}

TEST_F(Layout, PinnedOnceObjectPinsAgainOnlyWhenTheScreenChangesSize) {
    Screen::SetSize(1920, 1080);
    ShowWidgets(R"("Open": { "Rect": { "anchor": "fill" }, "Panel": {} },
        "Pin": { "Rect": { "size": [10, 10] }, "AnchorPositionToUiPanel": { "container": "Open", "side": "TopRight" } },
        "Lost": { "Rect": { "size": [10, 10] }, "AnchorPositionToUiPanel": { "side": "TopRight" } })");
    auto& pin = Part<AnchorPositionToUiPanel>("Pin");
    // Pin leaves out runOnlyOnce, and so runs in its default way: it pins, then disables itself.
    Step();
    EXPECT_EQ(pin.GetTransform().Position().XY(), (Vector2{1920, 1080}));
    EXPECT_FALSE(pin.Enabled());
    // With the component off, nothing pulls the object back, so the position set by hand survives
    // the next frame.
    pin.GetTransform().SetPosition({5, 5, 0});
    Step();
    EXPECT_NEAR(pin.GetTransform().Position().x, 5, 0.01F);

    // A new screen size makes the pin run again although its component is disabled, and it is off
    // again once it has moved.
    Screen::SetSize(1280, 720);
    Step();
    Step();
    EXPECT_EQ(pin.GetTransform().Position().XY(), (Vector2{1280, 720}));
    EXPECT_FALSE(Part<AnchorPositionToUiPanel>("Lost").Enabled()) << "without a panel it switches itself off";
}

// The width follows the share of twenty characters that the text has, a frame after it is set.
TEST_F(Layout, CustomSizeLabelTakesItsWidthFromItsTextAFrameLater) {
    ShowWidgets(R"("Name": { "Rect": { "size": [300, 40] }, "CustomSizeUILabel": { "_maxTextCharCount": 20 } })");
    auto& label = Part<CustomSizeUILabel>("Name");
    const struct {
        const char* text;
        // The start width of 300 times the text's length over 20: ten characters give 150 and
        // three give 45. Twenty-five characters are held at the full 300, and an empty text gives
        // 0.
        float width;
    } cases[] = {{"abcdefghij", 150}, {"abcdefghijklmnopqrstuvwxy", 300}, {"", 0}, {"abc", 45}};
    for (const auto& [text, width] : cases) {
        const float before = label.Width();
        label.SetText(text);
        // Until the Step, the label still has the width of the previous text.
        EXPECT_EQ(label.Width(), before) << text;
        Step();
        EXPECT_EQ(label.Width(), width) << text;
    }
    // The start width stays as it was, so each share is taken from 300 and not from the last
    // width; otherwise the label could not grow back after shrinking.
    EXPECT_EQ(label.StartWidth(), 300);
}

TEST_F(Layout, CustomSizeLabelSetWhileHiddenResizesAFrameAfterItIsShown) {
    ShowWidgets(R"("Name": { "Rect": { "size": [300, 40] }, "CustomSizeUILabel": { "_maxTextCharCount": 20 } })");
    auto& label = Part<CustomSizeUILabel>("Name");
    label.GetSceneObject().SetActive(false);
    label.SetText("abcdefghij");
    // Frames that pass while the object is inactive neither resize the label nor lose the pending
    // change.
    Step();
    Step();
    EXPECT_EQ(label.Width(), 300);
    label.GetSceneObject().SetActive(true);
    // Showing the object does not resize it at once; the width follows in the next frame.
    EXPECT_EQ(label.Width(), 300);
    Step();
    EXPECT_EQ(label.Width(), 150);
}

TEST_F(Layout, LabelColourMultiplierDarkensFromTheFirstColourOnly) {
    ShowWidgets(R"("Text": { "Rect": { "size": [100, 40] }, "Label": { "color": [0.2, 0.4, 0.6, 1] },
        "UILabelColorMultiply": {} })");
    auto& multiply = Part<UILabelColorMultiply>("Text");
    multiply.Darken(0.25F);
    // The second call multiplies the original colour, not the darkened one: red is 0.2 times 0.5,
    // or 0.1, where compounding would give 0.025.
    multiply.Darken(0.5F);
    const Color color = Part<Label>("Text").GetColor();
    EXPECT_NEAR(color.r, 0.1F, 1e-5);
    EXPECT_NEAR(color.g, 0.2F, 1e-5);
    EXPECT_NEAR(color.b, 0.3F, 1e-5);
    EXPECT_EQ(&multiply.Label(), &Part<Label>("Text"));
    // Brightening by 0 gives back the original colour, which shows that the earlier darkening did
    // not overwrite it.
    multiply.Brighten(0);
    EXPECT_NEAR(Part<Label>("Text").GetColor().r, 0.2F, 1e-5);
}

}  // namespace

}  // namespace karvex::ui
