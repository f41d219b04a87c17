/*
 * Builds small widget trees from JSON text, runs frames over them and checks the sizes, positions,
 * scales and text that the layout and label helpers produce. A test shows its tree, steps so that
 * layout can run, reads results through Part, RectOf or the scene transforms, then changes a
 * property or switches a component and looks again. Steps between a change and a check matter,
 * since many helpers act during a later frame and not inside the setter. Where text is measured,
 * the expected numbers come from the label itself, so they hold for whatever font is loaded. Tests
 * that show the same names repeatedly destroy the earlier objects first.
 */
#include <cmath>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/text/label_helpers.h"
#include "framework/ui/text/label_layout.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

namespace {

using Sizing = UiTest;

// Looks the child up through its parent's transform, which also reaches "Late" while it is
// switched off. Both lookups are dereferenced unchecked, so "Grid" and the named child must exist.
Transform& Child(std::string_view name) {
    return *SceneObject::Find("Grid")->GetTransform().Find(name);
}

float LocalX(std::string_view name) {
    return Child(name).LocalPosition().x;
}

// The grid's own width starts at 10 and is replaced by the total of its children and the gaps
// between them, with no gap after the last.
TEST_F(Sizing, HorizontalGridPlacesChildrenByTheirWidthsAndRebuildsWhenOneAppears) {
    ShowWidgets(R"("Grid": {
        "Rect": { "anchor": "left", "size": [10, 40] },
        "CustomHorizontalGrid": { "spacing": 8, "checkForUpdates": true },
        "children": {
            "Wide": { "Rect": { "anchor": "left", "size": [100, 40] }, "Image": {} },
            "Narrow": { "Rect": { "anchor": "left", "size": [50, 40] }, "Image": {} },
            "Late": { "active": false, "Rect": { "anchor": "left", "size": [30, 40] }, "Image": {} }
        }
    })");
    Step();
    auto& grid = Part<CustomHorizontalGrid>("Grid");
    // Wide takes 0 to 100, and the gap of 8 puts Narrow at 108.
    EXPECT_EQ(std::tuple(LocalX("Wide"), LocalX("Narrow")), std::tuple(0.0F, 108.0F));
    // 100 + 8 + 50; the inactive Late adds neither its 30 nor a gap.
    EXPECT_EQ(Part<RectTransform>("Grid").Width(), 158);
    // The same distance measured between the resolved rectangles, so the local position is shown
    // to count from the grid's left edge.
    EXPECT_EQ(RectOf("Narrow").x - RectOf("Grid").x, 108);
    EXPECT_EQ(grid.Children().size(), 2);
    EXPECT_EQ(grid.FindChild(Child("Late")), nullptr);

    Child("Late").GetSceneObject().SetActive(true);
    Step();
    // Has to stop the test on failure, because the next line dereferences the entry.
    ASSERT_NE(grid.FindChild(Child("Late")), nullptr);
    // Narrow ends at 158, and one more gap of 8 gives 166.
    EXPECT_EQ(grid.FindChild(Child("Late"))->posX, 166);
    EXPECT_EQ(LocalX("Late"), 166);
    // The grid's width is checked one frame after the new child has been placed: 166 + 30 = 196.
    Step();
    EXPECT_EQ(Part<RectTransform>("Grid").Width(), 196);

    // A child that grows is seen in the next frame, and the one after it moves along.
    Part<RectTransform>("Wide").SetWidth(120);
    StepFrames(2);
    // Wide's extra 20 moves both followers by the same amount: 120 + 8 = 128, then 128 + 50 + 8 =
    // 186.
    EXPECT_EQ(std::tuple(LocalX("Narrow"), LocalX("Late")), std::tuple(128.0F, 186.0F));
    EXPECT_EQ(Part<RectTransform>("Grid").Width(), 216);
}

// The counterpart of the test above: checkForUpdates is left out, so a child's new width goes
// unnoticed until the grid is switched off and on.
TEST_F(Sizing, HorizontalGridWithoutCheckingKeepsItsPlacesUntilEnabledAgain) {
    ShowWidgets(R"("Grid": {
        "Rect": { "anchor": "left", "size": [10, 40] },
        "CustomHorizontalGrid": { "spacing": 4 },
        "children": {
            "A": { "Rect": { "anchor": "left", "size": [20, 40] }, "Image": {} },
            "B": { "Rect": { "anchor": "left", "size": [20, 40] }, "Image": {} }
        }
    })");
    Step();
    Part<RectTransform>("A").SetWidth(60);
    StepFrames(2);
    // Still 20 + 4 from the first placing, although A is now 60 wide.
    EXPECT_EQ(LocalX("B"), 24);
    SceneObject& grid = *SceneObject::Find("Grid");
    grid.SetActive(false);
    grid.SetActive(true);
    Step();
    // Enabling places the children afresh, with A's present width: 60 + 4.
    EXPECT_EQ(LocalX("B"), 64);
}

// The label gets its preferred size from the row, and the cap lowers a side only if its maximum is
// positive and smaller than that side.
TEST_F(Sizing, MaxSizeCapsOnlyWhatIsLargerThanItsMaximum) {
    ShowWidgets(
        R"("Row": { "Rect": { "anchor": "top-left", "size": [1200, 200] }, "Row": { "align": "top-left" }, "children": {
        "Text": { "Rect": { "anchor": "top-left" }, "Label": { "text": "A text of some length", "lines": 1, "overflow": "Overflow" },
                  "MaxSizeLayoutElement": {} }
    } })");
    Step();
    auto& label = Part<Label>("Text");
    auto& cap = Part<MaxSizeLayoutElement>("Text");
    const float width = label.PreferredWidth();
    const float height = label.PreferredHeight(width);
    // The cases below take 50 off the width, so the text must be wide enough to leave a real,
    // positive maximum.
    ASSERT_GT(width, 100);

    // A pair of maximums and the size the text should have under them.
    struct Case {
        float maxWidth;
        float maxHeight;
        float expectedWidth;
        float expectedHeight;
    };
    // In turn: -1 on both sides sets no limit; a roomy width and a height of 0 set none either; 50
    // and 4 below the natural size cap both sides; a maximum equal to the size changes nothing.
    // The same component runs through them all, so the third case also shows that a cap is lifted
    // again by the fourth.
    for (const Case& each :
         {Case{-1, -1, width, height}, Case{width + 50, 0, width, height},
          Case{width - 50, height - 4, width - 50, height - 4}, Case{width, height, width, height}}) {
        cap.SetMaxWidth(each.maxWidth);
        cap.SetMaxHeight(each.maxHeight);
        Step();
        EXPECT_EQ(Part<RectTransform>("Text").Size(), (Vector2{each.expectedWidth, each.expectedHeight}))
            << each.maxWidth << " x " << each.maxHeight;
    }

    // This maximum would cut the width by 50 if the component were enabled, so the full width
    // below can come only from disabling it.
    cap.SetMaxWidth(width - 50);
    cap.SetEnabled(false);
    Step();
    EXPECT_EQ(Part<RectTransform>("Text").Width(), width);
}

// The scale is the target font size over the size the label is really set in, which for a best-fit
// label may be less than its nominal 40.
TEST_F(Sizing, TextMeshScalerScalesByTheTargetOverTheSizeTheLabelIsSetIn) {
    // The three labels, each with its target font size as the scene gives it.
    const auto show = [this](float plain, float fitting, float shrunk) {
        ShowWidgets(fmt::format(R"(
            "Plain": {{ "Rect": {{ "anchor": "top-left", "size": [600, 60] }},
                       "Label": {{ "text": "Plain", "size": 40, "overflow": "Overflow" }},
                       "TextMeshScaler": {{ "_targetFontSize": {} }} }},
            "Fitting": {{ "Rect": {{ "anchor": "top-left", "size": [600, 60], "offset": [0, -100] }},
                         "Label": {{ "text": "Fits", "size": 40 }}, "TextMeshScaler": {{ "_targetFontSize": {} }} }},
            "Shrunk": {{ "Rect": {{ "anchor": "top-left", "size": [60, 30], "offset": [0, -200] }},
                        "Label": {{ "text": "A text far too long for its box", "size": 40, "lines": 1 }},
                        "TextMeshScaler": {{ "_targetFontSize": {} }} }}
        )",
                                plain, fitting, shrunk));
        Step();
    };
    // The second round shows the same three names, so the first set has to go before lookups can
    // mean the new labels.
    const auto clear = [this] {
        for (const char* name : {"Plain", "Fitting", "Shrunk"}) Destroy(*SceneObject::Find(name));
        Step();
    };
    show(20, 20, 40);
    // Read before clear() destroys the label, since the second round derives its target from it.
    const float shrunkTo = Part<Label>("Shrunk").FittedFontSize();
    // If the text fitted at 40, the ratio would be exactly 1 and the limit checked below would not
    // be put to the test.
    ASSERT_LT(shrunkTo, 40);
    // 20 / 40. Fitting gives the same, because its short text stays at 40 in its box.
    EXPECT_FLOAT_EQ(Part<TextMeshScaler>("Plain").Scale(), 0.5F);
    EXPECT_FLOAT_EQ(Part<TextMeshScaler>("Fitting").Scale(), 0.5F);
    // A target above the size the label shrank to leaves the shrunk text as it is.
    EXPECT_FLOAT_EQ(Part<TextMeshScaler>("Shrunk").Scale(), 1);
    clear();

    // Without best fit the scale may exceed 1; with it, never.
    show(60, 60, shrunkTo / 2);
    // 60 / 40 = 1.5 is kept for the overflowing label, while the same ratio is held to 1 for the
    // best-fit one. Shrunk gets half of its fitted size as target, hence 0.5.
    EXPECT_FLOAT_EQ(Part<TextMeshScaler>("Plain").Scale(), 1.5F);
    EXPECT_FLOAT_EQ(Part<TextMeshScaler>("Fitting").Scale(), 1);
    EXPECT_FLOAT_EQ(Part<TextMeshScaler>("Shrunk").Scale(), 0.5F);
}

TEST_F(Sizing, TextMeshScalerDrawsAboutItsAlignmentAndReportsTheDrawnSize) {
    // Two labels alike, the second drawn at half its font size.
    ShowWidgets(
        R"("Column": { "Rect": { "anchor": "top-left", "size": [800, 400] }, "Column": { "align": "top-left" }, "children": {
        "Text": { "Rect": { "anchor": "top-left" }, "Label": { "text": "Scaled text", "size": 40, "lines": 1, "overflow": "Overflow",
                                        "align": "top-left" } },
        "Scaled": { "Rect": { "anchor": "top-left" }, "Label": { "text": "Scaled text", "size": 40, "lines": 1, "overflow": "Overflow",
                                        "align": "top-left" }, "TextMeshScaler": { "_targetFontSize": 20 } }
    } })");
    Step();
    auto& label = Part<Label>("Text");
    const float width = label.PreferredWidth();
    const float height = label.PreferredHeight(width);
    // Both labels are meshed in this one rectangle, so their vertices can be compared index by
    // index.
    const Rect area = Part<RectTransform>("Text").LocalRect();
    const WidgetMesh whole = label.MeshFor(area, 1);
    // With no vertices the loop below would check nothing and still pass.
    ASSERT_FALSE(whole.vertices.empty());
    EXPECT_EQ(Part<RectTransform>("Text").Size(), (Vector2{width, height}));
    // The target 20 over the size 40 halves both sides, and the column takes the halved size as
    // the widget's own.
    EXPECT_EQ(Part<RectTransform>("Scaled").Size(), (Vector2{width / 2, height / 2}));

    // Laid out in the area the plain one has, the text is drawn at half its size from the upper left corner, inside
    // its box.
    const WidgetMesh scaled = Part<Label>("Scaled").MeshFor(area, 1);
    // The loop runs to the plain mesh's count and indexes both meshes, so a shorter scaled one
    // must stop the test here.
    ASSERT_EQ(scaled.vertices.size(), whole.vertices.size());
    const Vector2 corner{area.x, area.Top()};
    for (std::size_t index = 0; index < whole.vertices.size(); ++index) {
        // Each vertex keeps its direction from the corner at half the distance: one 80 to the
        // right and 20 below belongs 40 to the right and 10 below.
        const Vector2 expected = corner + (whole.vertices[index].position - corner) * 0.5F;
        EXPECT_NEAR(scaled.vertices[index].position.x, expected.x, 0.01F);
        EXPECT_NEAR(scaled.vertices[index].position.y, expected.y, 0.01F);
    }

    // Disabled, the scaler no longer affects the reported size, and the layout returns to the
    // label's full one.
    Part<TextMeshScaler>("Scaled").SetEnabled(false);
    Step();
    EXPECT_EQ(Part<RectTransform>("Scaled").Size(), (Vector2{width, height}));
}

// Ten rows of 100 in a view of 300: a row is brought to the view's middle at once, but the list never moves past its
// ends.
TEST_F(Sizing, AScrollSnapBringsARowToTheMiddleWithinTheListsEnds) {
    std::string rows;
    // The comma goes before every row but the first, so the joined text is valid JSON without a
    // trailing comma.
    for (int row = 0; row < 10; ++row)
        rows += fmt::format(R"({}"Row{}": {{ "Rect": {{ "height": 100 }} }})", row == 0 ? "" : ",", row);
    ShowWidgets(R"("List": { "Rect": { "size": 300 }, "ScrollView": {}, "SimpleScrollSnap": {}, "children": {
        "Content": { "Rect": { "anchor": "fill-top" }, "Column": {}, "children": { )" +
                rows + "} } } }");
    auto& snap = Part<SimpleScrollSnap>("List");
    const auto& list = Part<ScrollView>("List");
    const auto row = [](int index) -> RectTransform& { return Part<RectTransform>(fmt::format("Row{}", index)); };
    // No frame is run between the call and the reading, so the list must already have moved when
    // To returns.
    snap.To(row(5));
    EXPECT_NEAR(list.Position().y, 400, 0.5F) << "the middle of row 5, 550 down, at the view's middle, 150 down";
    // Centring row 0 would need 50 - 150 = -100, which is held at the start of the list.
    snap.To(row(0));
    EXPECT_NEAR(list.Position().y, 0, 0.5F);
    // Centring row 9 would need 950 - 150 = 800, but 1000 of content in a view of 300 can scroll
    // by 700 at most.
    snap.To(row(9));
    EXPECT_NEAR(list.Position().y, 700, 0.5F) << "the end of the list at the end of the view";
}

// What is centred is the printed text plus the image, not the label's rectangle, which may be
// wider than its text. The mode decides which of the two stands on the left.
TEST_F(Sizing, WrapLabelSpriteCentresTheTextAndTheImageAsAPair) {
    for (const std::string mode : {"LabelSprite", "SpriteLabel"}) {
        SCOPED_TRACE(mode);
        ShowWidgets(fmt::format(R"("Pair": {{
            "Rect": {{ "anchor": "center", "size": [400, 60] }},
            "WrapLabelSprite": {{ "_distance": 5, "_mode": "{}" }},
            "children": {{
                "Price": {{ "Rect": {{ "anchor": "fill" }},
                            "Label": {{ "text": "1,250", "lines": 1, "align": "{}" }} }},
                "Coin": {{ "Rect": {{ "anchor": "center", "size": 32 }}, "Image": {{ "icon": "gold" }} }}
            }}
        }})",
                                mode, mode == "LabelSprite" ? "right" : "left"));
        StepFrames(2);
        // The anchors given in the scene are not the ones the component works with, so it replaces
        // them and logs that once in each round.
        EXPECT_EQ(TakeLogged("WrapLabelSprite on Pair have changed the anchors from Coin or Price"), 1);
        const Rect pair = RectOf("Pair");
        const Rect price = RectOf("Price");
        const Rect coin = RectOf("Coin");
        const float printed = std::ceil(Part<Label>("Price").PrintedSize().x);
        EXPECT_EQ(coin.width, 32);
        // Each half of an odd gap is rounded down.
        float left = 0;
        float right = 0;
        if (mode == "LabelSprite") {
            // The distance of 5 is split into halves of 2.5, each rounded down to 2, which leaves
            // 4.
            EXPECT_EQ(coin.x - price.Right(), 4);
            // The text is aligned right, so it ends at the label's right edge and begins one
            // printed width before it.
            left = price.Right() - printed;
            right = coin.Right();
        } else {
            EXPECT_EQ(price.x - coin.Right(), 4);
            left = coin.x;
            // Here the text is aligned left and starts at the label's left edge, so the pair ends
            // one printed width after it.
            right = price.x + printed;
        }
        // Rounding to whole pixels can put the middle slightly off, hence the tolerance of 1.
        EXPECT_NEAR((left + right) / 2, pair.Center().x, 1);
        Destroy(*SceneObject::Find("Pair"));
        Step();
    }
}

// A longer text has to push the image along, so that the gap stays and the pair is centred again.
TEST_F(Sizing, WrapLabelSpriteFollowsTheTextAsItChanges) {
    ShowWidgets(R"("Pair": {
        "Rect": { "anchor": "center", "size": [400, 60] },
        "WrapLabelSprite": { "_distance": 8 },
        "children": {
            "Price": { "Rect": { "anchor": "fill" }, "Label": { "text": "9", "lines": 1, "align": "right" } },
            "Coin": { "Rect": { "anchor": "center", "size": 32 }, "Image": { "icon": "gold" } }
        }
    })");
    StepFrames(2);
    // Takes out the warning of the first arrangement, so that the count at the end covers only
    // what the text change causes.
    TakeLogged("have changed the anchors");
    const float before = RectOf("Coin").x;
    Part<Label>("Price").SetText("99,999");
    StepFrames(2);
    const float grown = std::ceil(Part<Label>("Price").PrintedSize().x);
    EXPECT_GT(RectOf("Coin").x, before);
    // An even distance loses nothing to rounding: two halves of 4 make the full 8.
    EXPECT_EQ(RectOf("Coin").x - RectOf("Price").Right(), 8);
    // The pair's left edge plus its right edge is twice its middle, so the sum is compared with
    // twice the centre.
    EXPECT_NEAR(RectOf("Price").Right() - grown + RectOf("Coin").Right(), 2 * RectOf("Pair").Center().x, 1);
    // Holding what it already holds, it warns only the first time.
    EXPECT_EQ(TakeLogged("have changed the anchors"), 0);
}

// A label added twice stays in the group until it is removed twice, and a group of one is left as it is.
TEST_F(Sizing, ResizeGroupSetsEveryLabelInTheSizeOfTheOneThatShrankMost) {
    ShowWidgets(
        R"("Group": { "Rect": { "anchor": "top-left", "size": [600, 300] }, "ResizeGroupFontSize": {}, "children": {
        "Roomy": { "Rect": { "anchor": "top-left", "size": [600, 60] }, "Label": { "text": "Go", "size": 40, "lines": 1 } },
        "Middle": { "Rect": { "anchor": "top-left", "size": [240, 60], "offset": [0, -100] },
                    "Label": { "text": "A longer caption", "size": 40, "lines": 1 } },
        "Tight": { "Rect": { "anchor": "top-left", "size": [150, 60], "offset": [0, -200] },
                   "Label": { "text": "A longer caption", "size": 40, "lines": 1 } }
    } })");
    Step();
    auto& group = Part<ResizeGroupFontSize>("Group");
    const Ref<Label> roomy = &Part<Label>("Roomy");
    const Ref<Label> middle = &Part<Label>("Middle");
    const Ref<Label> tight = &Part<Label>("Tight");
    // Measured before the group touches any label; it is the size all three should end up with.
    const float tightest = tight->FittedFontSize();
    // The three labels must need clearly different sizes, or equal results would not show which
    // label the group followed.
    ASSERT_LT(tightest, middle->FittedFontSize());
    ASSERT_LT(middle->FittedFontSize(), 40);
    const auto sizes = [&] { return std::tuple(roomy->FontSize(), middle->FontSize(), tight->FontSize()); };
    // Starts each round from 40. Otherwise a label left small by the round before would look as if
    // the group had set it again.
    const auto resizeFromFull = [&] {
        for (const Ref<Label>& label : {roomy, middle, tight}) label->SetFontSize(40);
        Step();
        group.ForceResize();
        StepFrames(2);
    };

    // Tight goes in twice on purpose, for the two removals below.
    for (const Ref<Label>& label : {roomy, middle, tight, tight}) group.AddText(label);
    resizeFromFull();
    EXPECT_EQ(sizes(), std::tuple(tightest, tightest, tightest));

    group.RemoveText(tight);
    resizeFromFull();
    EXPECT_EQ(sizes(), std::tuple(tightest, tightest, tightest)) << "added twice, it is still in the group";

    group.RemoveText(tight);
    // Only Roomy remains. FontSize is the size a label is asked to use, so Middle and Tight also
    // report 40 here, although their boxes force a smaller fitted size.
    group.RemoveText(middle);
    resizeFromFull();
    EXPECT_EQ(sizes(), std::tuple(40.0F, 40.0F, 40.0F));
}

// Words are counted from 0 by splitting at every single space. The colour tag is written into the
// label's text itself, with the colour in upper case.
TEST_F(Sizing, ColorizeWordColoursOneSpaceSeparatedPartOnEachEnable) {
    struct Case {
        const char* settings;
        const char* text;
        const char* coloured;
    };
    // In the first case the parts are "Aim", "", "the" and "rifle", so index 2 is "the". An index
    // past the last part leaves the text alone, and lastWord wins over a wordIndex given beside
    // it.
    for (const Case& each : {
             // The empty part between two spaces is a word of its own, and the spaces stay.
             Case{R"("wordIndex": 2)", "Aim  the rifle", "Aim  <color=#FF0000>the</color> rifle"},
             Case{R"("wordIndex": 0)", "Aim the rifle", "<color=#FF0000>Aim</color> the rifle"},
             Case{R"("wordIndex": 5)", "Aim the rifle", "Aim the rifle"},
             Case{R"("wordIndex": 0, "lastWord": true)", "Aim the rifle", "Aim the <color=#FF0000>rifle</color>"},
             Case{R"("lastWord": true)", "Fire", "<color=#FF0000>Fire</color>"},
         }) {
        SCOPED_TRACE(each.settings);
        ShowWidgets(fmt::format(R"("Caption": {{ "Rect": {{ "anchor": "top-left", "size": [600, 60] }},
            "Label": {{ "text": "{}" }}, "ColorizeWord": {{ "color": "#ff0000", {} }} }})",
                                each.text, each.settings));
        StepFrames(2);
        EXPECT_EQ(Part<Label>("Caption").Text(), each.coloured);
        Destroy(*SceneObject::Find("Caption"));
        Step();
    }

    // What it colours is the text it holds when it is enabled again.
    ShowWidgets(R"("Caption": { "Label": { "text": "Aim the rifle" }, "ColorizeWord": { "color": "#ff0000" } })");
    StepFrames(2);
    auto& colourer = Part<ColorizeWord>("Caption");
    colourer.SetEnabled(false);
    // Set while the component is off, so the new text reaches it only through the enabling that
    // follows.
    Part<Label>("Caption").SetText("Hold your breath");
    colourer.SetEnabled(true);
    EXPECT_EQ(Part<Label>("Caption").Text(), "Hold your breath") << "it waits for the end of the frame";
    StepFrames(2);
    EXPECT_EQ(Part<Label>("Caption").Text(), "<color=#FF0000>Hold</color> your breath");
}

// The displacer follows the end of the printed text, not the label's right edge, and moves the
// widget without stretching it.
TEST_F(Sizing, AnchorDisplacerKeepsAWidgetItsOwnWidthAfterTheEndOfTheText) {
    ShowWidgets(R"(
        "Name": { "Rect": { "anchor": "top-left", "size": [400, 40] }, "Label": { "text": "Kestrel", "lines": 1, "align": "left" } },
        "Badge": { "Rect": { "anchor": "top-left", "size": [40, 40] }, "AnchorDisplacer": { "anchorTarget": "../Name", "offset": 6 } },
        "Mover": { "AnchorDisplacer": { "anchorTarget": "../Name", "thisWidget": "../Tag", "offset": 10 } },
        "Tag": { "Rect": { "anchor": "top-left", "size": [24, 40] } }
    )");
    StepFrames(2);
    // The text is aligned left, so it ends at the label's left edge plus its printed width, cut to
    // whole pixels: a width of 91.7 counts as 91 and puts the badge at 97. It measures anew at
    // each call and so follows a changed text.
    const auto endOfText = [] { return RectOf("Name").x + std::trunc(Part<Label>("Name").PrintedSize().x); };
    EXPECT_EQ(RectOf("Badge").x, endOfText() + 6);
    EXPECT_EQ(RectOf("Badge").width, 40);
    EXPECT_EQ(RectOf("Tag").x, endOfText() + 10) << "the widget it is given, not its own";
    EXPECT_EQ(RectOf("Tag").width, 24);

    const float before = RectOf("Badge").x;
    Part<Label>("Name").SetText("Kestrel Mark II");
    StepFrames(2);
    EXPECT_GT(RectOf("Badge").x, before);
    EXPECT_EQ(RectOf("Badge").x, endOfText() + 6);
    EXPECT_EQ(RectOf("Badge").width, 40);
}

// Counts the layout passes around showing a table with and without the repositioner; the
// difference must be exactly one pass.
TEST_F(Sizing, DelayedRepositionerLaysItsGridOutAgainTheFrameAfterItIsEnabled) {
    // The table is shown by a tap, inside a frame, as a screen shows it.
    const auto layoutsOnShowing = [this](bool delayed) {
        // The literal needs its own delimiter, because the onClick text contains a closing bracket
        // followed by a quote, which would end a plain raw string.
        ShowWidgets(fmt::format(R"json(
            "Show": {{ "Rect": {{ "anchor": "bottom-left", "size": 80 }}, "Button": {{ "onClick": "Table.SetActive(true)" }} }},
            "Table": {{ "Rect": {{ "anchor": "top", "size": [400, 200] }}, "Grid": {{}}{},
                "children": {{ "A": {{ "Image": {{}} }}, "B": {{ "Image": {{}} }} }} }})json",
                                delayed ? R"(, "WidgetTableDelayedRepositioner": {})" : ""));
        SceneObject& table = *SceneObject::Find("Table");
        table.SetActive(false);
        // Lets the layout work of building and hiding the table finish before counting starts.
        Step();
        // The counter is a running total, so only the difference between two readings belongs to
        // this showing.
        const int before = WidgetSystem::Statistics().layouts;
        Tap("Show");
        EXPECT_TRUE(table.ActiveSelf());
        StepFrames(4);
        const int layouts = WidgetSystem::Statistics().layouts - before;
        Destroy(table);
        Destroy(*SceneObject::Find("Show"));
        Step();
        return layouts;
    };
    const int plain = layoutsOnShowing(false);
    // Compared with the plain run, because the tap and the table need passes of their own whose
    // number does not matter here.
    EXPECT_EQ(layoutsOnShowing(true), plain + 1);
}

TEST_F(Sizing, TouchAreaFollowsItsWidgetsSizeWhileEnabled) {
    ShowWidgets(R"(
        "Picture": { "Rect": { "anchor": "center", "size": [120, 80] }, "Image": {} },
        "Area": { "Rect": { "anchor": "center", "size": [10, 10] }, "Widget": {},
                  "AdaptColliderSizeToWidget": { "targetWidget": "Picture" } },
        "Loose": { "Rect": { "anchor": "center", "size": [10, 10] }, "Widget": {}, "AdaptColliderSizeToWidget": {} }
    )");
    Step();
    // Half of the new width is 100, so a point 95 from the centre lies inside the grown picture,
    // but outside the old one, which reached only 60.
    Part<RectTransform>("Picture").SetSize({200, 90});
    StepFrames(2);
    EXPECT_EQ(Part<RectTransform>("Area").Size(), (Vector2{200, 90}));
    // With no target given, the component leaves its widget at the size from the scene.
    EXPECT_EQ(Part<RectTransform>("Loose").Size(), (Vector2{10, 10}));
    // The area takes the touches where the picture has grown to.
    EXPECT_TRUE(Part<RectTransform>("Area").ContainsScreenPoint(RectOf("Picture").Center() + Vector2{95, 0}));

    // Once disabled, the area keeps the last size it took over and ignores the picture shrinking
    // to 50 by 50.
    Part<AdaptColliderSizeToWidget>("Area").SetEnabled(false);
    Part<RectTransform>("Picture").SetSize({50, 50});
    StepFrames(2);
    EXPECT_EQ(Part<RectTransform>("Area").Size(), (Vector2{200, 90}));
}

}  // namespace

}  // namespace karvex::ui
