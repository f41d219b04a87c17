#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "game/pvp/arenachallenge/views/round_card_bar_view.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// The round cards of the arena challenge's strip, each shown from its shipped template over a bare application.
class RoundCards : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
};

float AlphaOf(const Ref<SceneObject>& card, const char* path) {
    const Ref<CanvasGroup> group = card->GetTransform().Find(path)->GetSceneObject().GetComponent<CanvasGroup>();
    return group ? group->Alpha() : 1;
}

float ScaleOf(const Ref<SceneObject>& card, const char* path) {
    return card->GetTransform().Find(path)->LocalScale().x;
}

// Each element of the jackpot card comes in at its turn: unseen before it, then from its larger scale and from
// transparent to how it stood. Times from the start: the weapon's texts at 0.55 s for 0.3 s, the diamonds back at
// 1.4 s, the accumulated prizes at 2.25 s, the rifle at 3.1 s for 0.5 s, the rays at 3.6 s for 1 s.
TEST_F(RoundCards, TheJackpotsElementsComeInOneAfterAnotherFromUnseen) {
    const Ref<SceneObject> card = Game().Show("pvp/arenachallenge/ArenaChallengeJackpotRoundCard");
    const Ref<JackpotRoundCardView> view = card->GetComponent<JackpotRoundCardView>();
    ASSERT_TRUE(view);
    view->Setup({"Jackpot", "50", "Win round 50", "MSR Dezive", "Tier 25", "Diamonds back", "1,000", "Prizes"});
    const float rifleTurn = card->GetTransform().Find("Picture/Rifle")->LocalEulerAngles().z;
    int completed = 0;
    view->PlayOnboardingAnimation([&] { ++completed; });

    const char* elements[] = {"Weapon/Name", "Weapon/Tier",   "Back/Label",
                              "Accumulated", "Picture/Rifle", "Picture/Rays"};
    Game().Seconds(0.3);
    for (const char* element : elements) EXPECT_EQ(AlphaOf(card, element), 0) << element << " before its turn";
    EXPECT_FLOAT_EQ(ScaleOf(card, "Weapon/Name"), 3.5f);
    EXPECT_FLOAT_EQ(ScaleOf(card, "Picture/Rays"), 0.5f);

    Game().Seconds(0.9);  // 1.2 s
    EXPECT_FLOAT_EQ(AlphaOf(card, "Weapon/Name"), 1);
    EXPECT_FLOAT_EQ(ScaleOf(card, "Weapon/Tier"), 1);
    EXPECT_EQ(AlphaOf(card, "Back/Label"), 0) << "the diamonds back waits for its turn";

    Game().Seconds(2.1);  // 3.3 s: the rifle halfway in
    EXPECT_GT(AlphaOf(card, "Picture/Rifle"), 0);
    EXPECT_LT(AlphaOf(card, "Picture/Rifle"), 1);
    EXPECT_GT(ScaleOf(card, "Picture/Rifle"), 1);
    EXPECT_EQ(AlphaOf(card, "Picture/Rays"), 0);
    EXPECT_EQ(completed, 0);

    Game().Seconds(1.7);  // 5 s
    for (const char* element : elements) {
        EXPECT_FLOAT_EQ(AlphaOf(card, element), 1) << element;
        EXPECT_FLOAT_EQ(ScaleOf(card, element), 1) << element;
    }
    EXPECT_NEAR(card->GetTransform().Find("Picture/Rifle")->LocalEulerAngles().z, rifleTurn, 1e-3);
    EXPECT_EQ(completed, 1);

    // Played again, it starts again from unseen.
    view->PlayOnboardingAnimation({});
    Game().Seconds(0.3);
    EXPECT_EQ(AlphaOf(card, "Accumulated"), 0);
    Game().Seconds(5);
    EXPECT_EQ(completed, 2) << "the first completion action stays";
}

// A plus sign stands only between two prizes that are shown.
TEST_F(RoundCards, APrizeTierShowsItsPrizesWithPlusSignsOnlyBetweenThem) {
    const Ref<SceneObject> prize = Game().Show("pvp/arenachallenge/ArenaChallengeCardPrize");
    const Ref<CardPrizeViewComponent> view = prize->GetComponent<CardPrizeViewComponent>();
    ASSERT_TRUE(view);
    struct Case {
        bool weapon, coin, token, energy;
        /// Shown, in this order: weapon, plus 1, coin, plus 2, token, plus 3, energy.
        std::string shown;
    };
    const Case cases[] = {
        {true, false, false, false, "W"},  {false, true, false, true, "C+E"}, {true, true, true, true, "W+C+T+E"},
        {true, false, true, false, "W+T"}, {false, false, false, false, ""},
    };
    const char* parts[] = {"Weapon", "Plus1", "Coin", "Plus2", "Token", "Plus3", "Energy"};
    for (const Case& c : cases) {
        view->SetupPrize({"1st", "3rd", c.weapon, c.coin, c.token, c.energy, "5K", "20", "2"});
        std::string shown;
        for (const char* part : parts) {
            if (!prize->GetTransform().Find(part)->GetSceneObject().ActiveSelf()) continue;
            shown += std::string(part).starts_with("Plus") ? "+" : std::string(1, part[0]);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace karvex::pvp
