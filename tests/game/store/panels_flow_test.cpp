/*
 * Lays out a section described as JSON and checks where its panels land, then steps a debug offer
 * candidate through a list of cards. The layout part runs on the widget fixture, while the
 * candidate is a plain object that needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/widgets/rect_transform.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/views/panels_flow.h"
#include "support/engine/widget_fixture.h"

namespace karvex::store {
namespace {

class PanelsFlowLayout : public WidgetTest {};

TEST_F(PanelsFlowLayout, StandsPanelsSideBySideAndFoldsTheOneThatDoesNotFit) {
    // 500 wide: A and B fit on the first line, C starts the second; D is wider than the section and gets its width.
    ShowWidgets(
        R"("Section": {"Rect": {"anchor": "top-left", "size": [500, 700]}, "store::PanelsFlow": {"gap": [10, 20]},
        "children": {"A": {"Rect": {"size": [200, 100]}}, "B": {"Rect": {"size": [200, 150]}},
                     "C": {"Rect": {"size": [300, 50]}}, "D": {"Rect": {"height": 40}, "store::PanelsFlow": {},
                         "children": {"Wide": {"Rect": {"size": [900, 40]}}}}}})");
    const Rect section = RectOf("Section");
    // Measures from the section's top-left corner with y growing downward, hence the section's top
    // minus the panel's.
    const auto at = [&](const char* name) {
        const Rect rect = RectOf(name);
        return Vector2{rect.x - section.x, section.Top() - rect.Top()};
    };
    EXPECT_EQ(at("A"), (Vector2{0, 0}));
    // A's 200 plus the gap of 10. C would then need 200 + 10 + 200 + 10 + 300 = 720 of the 500
    // there are, so it folds.
    EXPECT_EQ(at("B"), (Vector2{210, 0}));
    // The second line starts below the tallest of the first.
    EXPECT_EQ(at("C"), (Vector2{0, 170}));
    // C's line starts at 170 and is 50 high, so with the gap of 20 the next one starts at 240.
    EXPECT_EQ(at("D"), (Vector2{0, 240}));
    EXPECT_FLOAT_EQ(RectOf("D").width, 500);
}

TEST(DebugFallbackOfferCandidate, StepsThroughItsCardsAndStaysAtEitherEnd) {
    std::vector<CardInfo> cards;
    for (const CardType type : {CardType::SoftCurrency, CardType::HardCurrency, CardType::PvPCurrency})
        cards.emplace_back(type, Category::DailyDeals);
    DebugFallbackOfferCandidate candidate(cards);
    EXPECT_TRUE(candidate.Eligible());
    const auto selected = [&] { return candidate.GetInfo()->Type; };
    EXPECT_EQ(selected(), CardType::SoftCurrency);
    candidate.SelectPreviousInfo();
    EXPECT_EQ(selected(), CardType::SoftCurrency);
    // Three steps from the first of three cards are one too many, so the last must hold.
    candidate.SelectNextInfo();
    candidate.SelectNextInfo();
    candidate.SelectNextInfo();
    EXPECT_EQ(selected(), CardType::PvPCurrency);
    // Only the selected card is listed, not all three.
    ASSERT_EQ(candidate.GetAllCardInfos().size(), 1U);
    EXPECT_EQ(candidate.GetAllCardInfos().front().Type, CardType::PvPCurrency);
    candidate.SelectPreviousInfo();
    EXPECT_EQ(selected(), CardType::HardCurrency);

    DebugFallbackOfferCandidate none({});
    EXPECT_FALSE(none.GetInfo());
    EXPECT_TRUE(none.GetAllCardInfos().empty());
    // With no cards, a step must leave the index unset.
    none.SelectNextInfo();
    EXPECT_FALSE(none.SelectedIndex());
}

}  // namespace
}  // namespace karvex::store
