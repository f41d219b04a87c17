/*
 * Builds small widget trees from JSON-like text and checks where the widgets land, measured in
 * screen units from the bottom left with y upwards. The rectangle tests step no frame between a
 * change and the next check, so reading a rectangle has to give the layout as it stands after that
 * change. Other tests turn to labels: their fitted size, their mesh and their translated text. The
 * last one resizes a whole screen and asks which object would take a press at the centre of its
 * buttons. Expected numbers assume a 1280 by 720 canvas until a test sets another screen size.
 */
#include <functional>

#include "engine/device/screen.h"
#include "engine/widgets/drawing/widget_mesh.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text_source.h"
#include "engine/widgets/widget_queries.h"
#include "engine/widgets/widget_system.h"
#include "support/engine/widget_fixture.h"

namespace karvex {
namespace {

class Layout : public WidgetTest {
protected:
    // The distances of both corners are added, so a shift counts twice: a box that is off by 0.006
    // sums to 0.012 and fails. A wrong size moves at least one corner and is caught by the same
    // sum, while float rounding stays under the limit.
    static void ExpectRect(std::string_view name, const Rect& expected) {
        const Rect actual = RectOf(name);
        EXPECT_LT(Vector2::Distance(actual.Min(), expected.Min()) + Vector2::Distance(actual.Max(), expected.Max()),
                  0.01F)
            << name << " is at " << actual.x << ", " << actual.y << ", " << actual.width << " by " << actual.height;
    }
};

// With no anchor a rectangle fills the canvas, and a size alone centres it: (1280 - 200) / 2 =
// 540. Four margins run left, top, right, bottom, so [10, 20, 30, 40] leaves 1280 - 10 - 30 = 1240
// by 720 - 20 - 40 = 660, starting at 10, 40. Two margins are horizontal, then vertical.
TEST_F(Layout, AnchorsByWord) {
    // An aspect alone fits the box inside its area, 720 by 720, while Cover takes the longer side
    // and hangs 280 over at top and bottom. When one side controls the other, the controlled
    // length in the text gives way: 1280 / 4 = 320 replaces the height of 100, and the box still
    // touches the top because 400 + 320 = 720. A maximum of 0 leaves that axis unlimited.
    const std::pair<std::string, Rect> cases[] = {
        {R"({})", {0, 0, 1280, 720}},
        {R"({"margin": [10, 20, 30, 40]})", {10, 40, 1240, 660}},
        {R"({"size": [200, 100]})", {540, 310, 200, 100}},
        {R"({"anchor": "top-right", "size": [200, 100], "margin": 10})", {1070, 610, 200, 100}},
        {R"({"anchor": "fill-bottom", "height": 50, "margin": [8, 4]})", {8, 4, 1264, 50}},
        {R"({"anchor": [0.5, 0, 1, 0.25], "offset": [0, 5]})", {640, 5, 640, 180}},
        {R"({"aspect": 1})", {280, 0, 720, 720}},
        {R"({"aspect": 1, "aspectFit": "Cover"})", {0, -280, 1280, 1280}},
        {R"({"anchor": "fill-top", "height": 100, "aspect": 4, "aspectFit": "WidthControlsHeight"})",
         {0, 400, 1280, 320}},
        {R"({"anchor": "fill-left", "width": 100, "aspect": 0.5, "aspectFit": "HeightControlsWidth"})",
         {0, 0, 360, 720}},
        {R"({"aspect": 4, "aspectFit": "HeightControlsWidth"})", {-800, 0, 2880, 720}},
        {R"({"max": [600, 0]})", {340, 0, 600, 720}},
    };
    for (const auto& [rect, expected] : cases) {
        SCOPED_TRACE(rect);
        SceneObject& canvas = ShowWidgets(R"("Box": {"Rect": )" + rect + "}");
        ExpectRect("Box", expected);
        // Each case reuses the name "Box", and rectangles are looked up by name, so the old canvas
        // has to be gone at once, before the next one is shown.
        DestroyImmediate(canvas);
    }
}

// The scale is the smaller of the two ratios to 1280 by 720, so the whole reference area stays
// visible. At 2560 by 1080 that is min(2, 1.5) = 1.5 and the box of 100 becomes 150; at 1024 by
// 768 it is min(0.8, 1.07) = 0.8 and it becomes 80.
TEST_F(Layout, CanvasScalesToShowTheReferenceArea) {
    ShowWidgets(R"("Box": {"Rect": {"anchor": "top-right", "size": 100}})");
    Screen::SetSize(2560, 1080);
    ExpectRect("Box", {2410, 930, 150, 150});
    Screen::SetSize(1024, 768);
    ExpectRect("Box", {944, 688, 80, 80});
}

TEST_F(Layout, RowSharesWhatIsLeftAndClosesGaps) {
    // Inside the padding 500 - 40 = 460 units remain; A's 40 and two gaps of 10 leave 400, split 1
    // to 3 into 100 and 300. B and C have no size and take the full inner height of 60, while A
    // keeps its 40 and is centred at y 30.
    ShowWidgets(R"("Row": {"Rect": {"anchor": "bottom-left", "size": [500, 100]}, "Row": {"gap": 10, "padding": 20},
        "children": {"A": {"Rect": {"size": 40}}, "B": {"Rect": {"grow": 1}}, "C": {"Rect": {"grow": 3}}}})");
    ExpectRect("A", {20, 30, 40, 40});
    ExpectRect("B", {70, 20, 100, 60});
    ExpectRect("C", {180, 20, 300, 60});
    // A hidden child gives up its gap as well as its width: C now gets 460 - 40 - 10 = 410.
    SceneObject::Find("B")->SetActive(false);
    ExpectRect("C", {70, 20, 410, 60});
    // Sibling order is the order in the row, so C fills 20 to 430 and A follows after the gap, at
    // 440.
    SceneObject::Find("C")->GetTransform().SetAsFirstSibling();
    ExpectRect("A", {440, 30, 40, 40});
}

TEST_F(Layout, ColumnGrowsWithWrappedText) {
    // The padding leaves 105 - 20 = 85 units, room for four glyphs of 20. One line gives a height
    // of 24 + 20 = 44, and the box hangs from the top at 720 - 44 = 676.
    ShowWidgets(R"("Box": {"Rect": {"anchor": "top-left", "width": 105}, "Column": {"padding": 10},
        "children": {"Text": {"Label": {"text": "狙击", "size": 20}}}})");
    ExpectRect("Box", {0, 676, 105, 44});
    // Nine glyphs at four to a line need three lines: 3 * 24 + 20 = 92. The top edge stays put, so
    // y falls to 628.
    Part<Label>("Text").SetText("狙击手狙击手狙击手");
    ExpectRect("Box", {0, 628, 105, 92});
}

// Two cells and a gap take 210 of the 250 units and a third would need 320, so C starts a second
// row. The grid's own height follows from its rows: 50 + 10 + 50 = 110.
TEST_F(Layout, GridWrapsToItsWidth) {
    ShowWidgets(R"("Grid": {"Rect": {"anchor": "top-left", "width": 250}, "Grid": {"cell": [100, 50], "gap": 10},
        "children": {"A": {"Rect": {}}, "B": {"Rect": {}}, "C": {"Rect": {}}}})");
    ExpectRect("B", {110, 670, 100, 50});
    ExpectRect("C", {0, 610, 100, 50});
    ExpectRect("Grid", {0, 610, 250, 110});
}

TEST_F(Layout, GridLaysItsChildrenOutInItsOwnOrderUntilTheOrderIsTakenAway) {
    ShowWidgets(R"("Grid": {"Rect": {"anchor": "top-left", "width": 250}, "Grid": {"cell": [100, 50], "gap": 10},
        "children": {"A": {"Rect": {}}, "B": {"Rect": {}}, "C": {"Rect": {}}}})");
    Grid& grid = Part<Grid>("Grid");
    // Names backwards: C, B, then A on the second row.
    grid.SetSortOrder([](Transform& a, Transform& b) { return a.GetSceneObject().Name() > b.GetSceneObject().Name(); });
    ExpectRect("C", {0, 670, 100, 50});
    ExpectRect("B", {110, 670, 100, 50});
    ExpectRect("A", {0, 610, 100, 50});
    // The sort order decides only which cell a child gets. Code that relies on sibling indices is
    // not disturbed by it.
    EXPECT_EQ(Part<Transform>("A").SiblingIndex(), 0) << "the children keep their places among siblings";
    // A null order brings back sibling order, and the cells are handed out again without any child
    // having changed.
    grid.SetSortOrder(nullptr);
    ExpectRect("A", {0, 670, 100, 50});
    ExpectRect("C", {0, 610, 100, 50});
}

// The leader spans 590 to 690, so the left side lies at its right edge plus 5, which is 695, and
// the width is 1280 - 695 = 585. The follower names a target that is declared after it, so targets
// cannot depend on the order of declaration.
TEST_F(Layout, SidesFollowATargetThatMoves) {
    ShowWidgets(R"("Follower": {"Rect": {"anchor": "fill-y", "left": {"target": "Leader", "relative": 1, "absolute": 5},
                                         "right": {"relative": 1}}},
                   "Leader": {"Rect": {"size": 100}})");
    ExpectRect("Follower", {695, 0, 585, 720});
    Part<Transform>("Leader").SetLocalPosition({100, 0, 0});
    ExpectRect("Leader", {690, 310, 100, 100});
    ExpectRect("Follower", {795, 0, 485, 720});
}

TEST_F(Layout, AMoveLaysOutAgainOnlyWhereASideFollowsWhatMoved) {
    ShowWidgets(R"("Follower": {"Rect": {"anchor": "fill-y", "left": {"target": "Leader", "relative": 1, "absolute": 5},
                                         "right": {"relative": 1}}},
                   "Group": {"Rect": {}, "children": {"Leader": {"Rect": {"size": 100}}}},
                   "Other": {"Rect": {"size": 50}})");
    ExpectRect("Follower", {695, 0, 585, 720});
    // Taken after the first ExpectRect, so that the initial layout is not counted among those the
    // moves cause.
    const int before = WidgetSystem::Statistics().layouts;
    // Nothing follows it: it is drawn where it went, and nothing else is placed again.
    Part<Transform>("Other").SetLocalPosition({60, 0, 0});
    ExpectRect("Other", {675, 335, 50, 50});
    EXPECT_EQ(WidgetSystem::Statistics().layouts, before);
    // The leader moves with its group, and the follower's side with it.
    Part<Transform>("Group").SetLocalPosition({100, 0, 0});
    ExpectRect("Leader", {690, 310, 100, 100});
    ExpectRect("Follower", {795, 0, 485, 720});
    EXPECT_GT(WidgetSystem::Statistics().layouts, before);
}

TEST_F(Layout, CloneKeepsWhatCodeChanged) {
    SceneObject& canvas = ShowWidgets(R"("Box": {"Rect": {"anchor": "bottom-left", "size": 100, "margin": 10}})");
    Part<RectTransform>("Box").SetWidth(300);
    // The width of 300 exists only in the live component, since the text says 100. A clone built
    // from the text again would come out 100 wide.
    Instantiate(SceneObject::Find("Box"), canvas.GetTransform());
    ExpectRect("Box(Clone)", {10, 10, 300, 100});
}

TEST_F(Layout, LabelShrinksAndThenCutsInsteadOfOverflowing) {
    // Four glyphs of 30 need 120 units but the box has 100, and one line is allowed, so the size
    // drops to 100 / 4 = 25. The longer text set below must still end within 100 units on one
    // line.
    ShowWidgets(R"("Text": {"Rect": {"size": [100, 40]}, "Label": {"text": "狙击手狙", "size": 30, "lines": 1}})");
    auto& label = Part<Label>("Text");
    EXPECT_EQ(label.FittedFontSize(), 25);
    label.SetText("A text that is far too long for any size");
    EXPECT_LE(label.PrintedSize().x, 100);
    EXPECT_EQ(label.LineCount(), 1);
}

// The box of 600 by 200 leaves these short texts room, so the size that comes back shows the
// rounding and not a shrink to fit. The order of the roundings matters in the last case: 24.4 *
// 1.3 = 31.72 would give 32, but 24 * 1.3 = 31.2 gives 31.
TEST_F(Layout, ALabelIsDrawnAtAWholeSizeAndArabicAtThirteenTenthsOfIt) {
    struct Case {
        const char* text;
        float size;
        float drawn;
    };
    const Case cases[] = {
        {"Sale", 24.6F, 25},       // rounded
        {"Sale", -20, 20},         // sign dropped
        {"ﺹﺎﻨﻗ", 15, 20},          // 19.5: the half goes to the even size
        {"ﺹﺎﻨﻗ", 25, 32},          // 32.5
        {"Sale ﺹﺎﻨﻗ", 24.4F, 31},  // rounded to 24 first, then 31.2
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        SceneObject& canvas = ShowWidgets(R"("Text": {"Rect": {"size": [600, 200]}, "Label": {"text": "x"}})");
        auto& label = Part<Label>("Text");
        label.SetText(test.text);
        label.SetFontSize(test.size);
        EXPECT_EQ(label.FittedFontSize(), test.drawn) << test.size;
        DestroyImmediate(canvas);
    }
}

TEST_F(Layout, ALabelWhoseTextChangesIsDrawnAsOneMadeWithThatText) {
    // Each step changes the first label, set again in its old storage; the second is made afresh as it ends up.
    struct Change {
        const char* name;
        std::function<void(Label&)> before;
        std::function<void(Label&)> after;
    };
    // Makes a step that sets one fixed text. The pointer is captured as it is, which holds because
    // each value passed in is a string literal.
    const auto text = [](const char* value) { return [value](Label& label) { label.SetText(value); }; };
    const Change changes[] = {
        {"cut, then fitting", text("A text that is far too long for any size"), text("02:15")},
        {"fitting, then cut", text("02:15"), text("A text that is far too long for any size")},
        {"coloured, then plain", text("[ff0000]01:59:59[-] left"), text("1d 23h")},
        {"Latin, then Arabic", text("Sale ends"), text("ﺹﺎﻨﻗ ﺹﺎﻨﻗ")},
        {"cut, then a larger font", text("A text that is far too long for any size"),
         [](Label& label) { label.SetFontSize(26); }},
        {"cut, then cut shorter", text("A text that is far too long for any size"), text("Still too long to fit in")},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // With 20 as the size and 18 as the minimum, a long text can shrink only slightly before
        // it has to be cut.
        SceneObject& canvas =
            ShowWidgets(R"("Reused": {"Rect": {"size": [160, 40]}, "Label": {"size": 20, "minSize": 18, "lines": 1}},
                       "Fresh": {"Rect": {"size": [160, 40]}, "Label": {"size": 20, "minSize": 18, "lines": 1}})");
        auto& reused = Part<Label>("Reused");
        auto& fresh = Part<Label>("Fresh");
        change.before(reused);
        const Rect area = reused.GetRect().LocalRect();
        // Building a mesh here fills the label's storage with the first text; without it the later
        // call would be a first build and would test no reuse.
        reused.MeshFor(area, 1);
        change.after(reused);
        // The fresh one is given only the end state: its text and font size as the changed one has them.
        fresh.SetFontSize(reused.FontSize());
        fresh.SetText(reused.Text());
        EXPECT_EQ(reused.PrintedSize(), fresh.PrintedSize());
        EXPECT_EQ(reused.FittedFontSize(), fresh.FittedFontSize());
        const WidgetMesh& changed = reused.MeshFor(area, 1);
        const WidgetMesh& made = fresh.MeshFor(area, 1);
        // An assertion that stops the test, because the loop below indexes both meshes by the
        // length of one.
        ASSERT_EQ(changed.vertices.size(), made.vertices.size());
        for (std::size_t i = 0; i < made.vertices.size(); ++i) {
            EXPECT_EQ(changed.vertices[i].position, made.vertices[i].position) << i;
            EXPECT_EQ(changed.vertices[i].uv, made.vertices[i].uv) << i;
            EXPECT_EQ(changed.vertices[i].color.ToColor(), made.vertices[i].color.ToColor()) << i;
        }
        DestroyImmediate(canvas);
    }
}

TEST_F(Layout, KeysFollowTheLanguage) {
    std::string greeting = "Hello";
    // The resolver holds the greeting by reference, so a new value plays the part of a language
    // switch once the labels are notified. An empty optional marks a key as untranslated.
    TextSource::SetResolver(
        [&](const std::string& key) { return key == "Hi" ? std::optional(greeting) : std::nullopt; });
    ShowWidgets(R"("Known": {"Label": {"key": "Hi"}}, "Unknown": {"Label": {"key": "Oops"}})");
    EXPECT_TRUE(ShowsText("Hello"));
    EXPECT_EQ(TextSource::UntranslatedKeys(), std::vector<std::string>{"Oops"});
    greeting = "Hallo";
    TextSource::NotifyLanguageChanged();
    EXPECT_TRUE(ShowsText("Hallo"));
    // Setting a text cuts the label's tie to its key, so the next notification must not bring
    // "Hallo" back.
    Part<Label>("Known").SetText("Own");
    TextSource::NotifyLanguageChanged();
    EXPECT_TRUE(ShowsText("Own"));
}

TEST_F(Layout, GalleryStaysOnScreenFromFourByThreeToUltraWide) {
    ShowWidgets(R"("Gallery": {"base": "ui/Gallery"})");
    StepSeconds(0.5F);
    for (const auto [width, height] : {std::pair(1024, 768), std::pair(1280, 720), std::pair(2520, 1080)}) {
        Screen::SetSize(width, height);
        Step();
        for (const char* name : {"Back", "Settings", "Upgrade", "Claim"}) {
            // A hit at the centre proves more than a position on screen: the press has to reach
            // that very button, so one hidden beneath another widget fails too.
            EXPECT_EQ(PressReceiver(HitTest(RectOf(name).Center())), SceneObject::Find(name))
                << name << " at " << width;
        }
    }
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>());
}

}  // namespace
}  // namespace karvex
