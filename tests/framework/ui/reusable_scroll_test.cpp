/*
 * Drives a ReusableScroll through whole frames and checks how many rows it makes, where they stand
 * and which entries they show. Setup takes an inactive template row and callbacks, Prepare the
 * number of entries and the gap between rows, and GoTo scrolls to an entry. Rows are looked up by
 * name, because a row's object is named after the index it currently shows.
 */
#include "framework/ui/controls/reusable_scroll.h"

#include <fmt/core.h>

#include "support/engine/widget_fixture.h"

namespace karvex::ui {
namespace {

using ReusedRows = WidgetTest;

TEST_F(ReusedRows, SevenRowsShowAThousandEntries) {
    ShowWidgets(R"(
        "List": {"base": "ui/ScrollList", "Rect": {"size": [400, 500]}, "ReusableScroll": {}},
        "Row": {"active": false, "Rect": {"size": [400, 100]}, "ReusableScrollItem": {}})");
    auto& list = Part<ReusableScroll>("List");
    int made = 0;
    // The template is an inactive sibling of the list, so the search starts at the parent and
    // passes true to take in inactive objects.
    list.Setup(list.GetTransform().Parent()->GetComponentInChildren<ReusableScrollItem>(true),
               [&](ReusableScrollItem&) { ++made; }, {});
    list.Prepare(1000, 10);
    for (const int first : {500, 3, 0}) {
        list.GoTo(first);
        StepFrames(2);
        // Entry first ends up flush with the top: the list reaches 250 above its centre and half a
        // row is 50, which leaves 200. Four rows of 100 + 10 further down is 200 - 440 = -240.
        EXPECT_NEAR(RectOf(std::to_string(first)).Center().y, RectOf("List").Center().y + 200, 1) << first;
        EXPECT_NEAR(RectOf(std::to_string(first + 4)).Center().y, RectOf("List").Center().y - 240, 1) << first;
        // The rows from the top show consecutive entries, and each entry is found by its row's name.
        int index = list.TopItemIndex();
        for (const Ref<ReusableScrollItem>& row : list.Items()) {
            EXPECT_EQ(row->GetSceneObject().Name(), std::to_string(index));
            EXPECT_EQ(list.ItemForIndex(index++), row.Get());
        }
        EXPECT_EQ(list.ItemForIndex(list.TopItemIndex() - 1), nullptr);
        EXPECT_EQ(list.ItemForIndex(index), nullptr);
    }
    // The count spans Prepare and the three jumps, so jumping reused rows and created none.
    EXPECT_EQ(made, 7);

    // The rows are destroyed at the end of the frame, and the list has items until then.
    list.Prepare(0, 10);
    EXPECT_TRUE(list.HasItems());
    StepFrames(1);
    EXPECT_FALSE(list.HasItems());
}

TEST_F(ReusedRows, AsManyRowsAsFitAndHalfAsManyAgainButNoMoreThanTheEntries) {
    struct Case {
        int viewport;
        int entries;
        int rows;
    };
    // A row takes 110 with its gap, so 500 holds about 4.5 rows, and half as many again is about
    // 6.8, for 7. For 950 it is about 8.6 and 12.95, for 13.
    for (const auto [viewport, entries, rows] : {Case{500, 1000, 7}, {950, 1000, 13}, {500, 6, 6}, {500, 0, 0}}) {
        SceneObject& canvas = ShowWidgets(fmt::format(R"(
            "List": {{"base": "ui/ScrollList", "Rect": {{"size": [400, {}]}}, "ReusableScroll": {{}}}},
            "Row": {{"active": false, "Rect": {{"size": [400, 100]}}, "ReusableScrollItem": {{}}}})",
                                                      viewport));
        auto& list = *canvas.GetComponentInChildren<ReusableScroll>();
        list.Setup(canvas.GetComponentInChildren<ReusableScrollItem>(true), {}, {});
        list.Prepare(entries, 10);
        EXPECT_EQ(std::ssize(list.Items()), rows) << viewport << " " << entries;
        // Scrolling to the end recycles rows only while there are entries beyond them.
        list.GoTo(entries);
        StepFrames(2);
        EXPECT_EQ(list.TopItemIndex() + std::ssize(list.Items()), rows == entries ? rows : entries) << viewport;
        if (entries > 0) EXPECT_NE(list.ItemForIndex(entries - 1), nullptr) << viewport << " " << entries;
        Destroy(canvas);
        StepFrames(1);
    }
}

TEST_F(ReusedRows, ARowKeepsItsWidthAndStandsAtTheListsMiddle) {
    ShowWidgets(R"(
        "List": {"base": "ui/ScrollList", "Rect": {"size": [400, 500]}, "ReusableScroll": {}},
        "Row": {"active": false, "Rect": {"size": [200, 100]}, "ReusableScrollItem": {}})");
    auto& list = Part<ReusableScroll>("List");
    list.Setup(list.GetTransform().Parent()->GetComponentInChildren<ReusableScrollItem>(true), {}, {});
    list.Prepare(3, 10);
    StepFrames(2);
    for (const char* row : {"0", "2"}) {
        EXPECT_NEAR(RectOf(row).width, 200, 0.5) << row;
        EXPECT_NEAR(RectOf(row).Center().x, RectOf("List").Center().x, 0.5) << row;
    }
    // A gap of 10 also precedes entry 0, so unscrolled row 2 starts 10 + 220 = 230 below the top.
    EXPECT_NEAR(RectOf("2").Top(), RectOf("List").Top() - 10 - 110 * 2, 1);
}

}  // namespace
}  // namespace karvex::ui
