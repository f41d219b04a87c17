#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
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

// The strip makes each round's card from the template of its kind, and each build makes every card anew. Six rounds,
// a bonus round at index 2 and the jackpot at 5, the player on round 4 (index 3): rounds 1 to 3 are won, the third as a
// bonus round under its corner text; round 4 is unfaded, round 5 faded, and round 6 is the jackpot's card.
TEST_F(RoundCards, TheStripMakesACardOfItsKindForEveryRoundAnewAtEachBuild) {
    const Ref<SceneObject> tab = Game().Show("pvp/arenachallenge/PvpArenaChallengeView");
    const Ref<RoundCardBarView> strip = tab->GetComponentInChildren<RoundCardBarView>(true);
    ASSERT_TRUE(strip);
    IRoundCardBarView::ViewInfo info;
    info.NumberOfRounds = 6;
    info.SpecialRoundIndexes = {2};
    info.JackpotRoundIndex = 5;
    info.CurrentRoundIndex = 3;
    info.NormalRoundAdvanceMessage = "Top 6 advance";
    info.SpecialRoundAdvanceMessage = "Top 8 advance";
    info.SpecialRoundCornerMessage = "Bonus round";
    info.CompletedMessage = "Completed";
    info.RoundPrizeViewInfos.resize(6);
    strip->Setup(info);
    Game().Frames(1);

    const auto card = [&](int round) { return Game().Find("Round" + std::to_string(round)); };
    const auto shown = [&](int round, const char* part) {
        const Ref<SceneObject> object = card(round);
        const Ref<Transform> child = object ? object->GetTransform().Find(part) : Ref<Transform>();
        return child && child->GetSceneObject().ActiveInHierarchy();
    };
    // Read from the labels themselves: the strip is wider than the screen, and most cards stand outside it.
    const auto text = [&](int round, const char* part) {
        const Ref<SceneObject> object = card(round);
        const Ref<Transform> child = object ? object->GetTransform().Find(part) : Ref<Transform>();
        const Ref<Label> label = child ? child->GetSceneObject().GetComponent<Label>() : Ref<Label>();
        return label ? label->Text() : std::string("(none)");
    };
    struct Case {
        int round;
        bool completed, special, normal, jackpot, corner, faded;
    };
    const Case cases[] = {
        {1, true, false, false, false, false, false}, {2, true, false, false, false, false, false},
        {3, true, true, false, false, true, false},   {4, false, false, true, false, false, false},
        {5, false, false, true, false, false, true},  {6, false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        const Ref<SceneObject> object = card(c.round);
        ASSERT_TRUE(object);
        EXPECT_EQ(bool(object->GetComponent<CompletedNormalRoundCardView>()), c.completed);
        EXPECT_EQ(bool(object->GetComponent<CompletedSpecialRoundCardView>()), c.completed && c.special);
        EXPECT_EQ(bool(object->GetComponent<NormalRoundCardView>()), c.normal);
        EXPECT_FALSE(object->GetComponent<SpecialRoundCardView>());
        EXPECT_EQ(bool(object->GetComponent<JackpotRoundCardView>()), c.jackpot);
        EXPECT_EQ(shown(c.round, "Corner"), c.corner);
        EXPECT_EQ(shown(c.round, "Fader"), c.faded);
        if (!c.jackpot) EXPECT_EQ(text(c.round, "Number"), std::to_string(c.round));
    }
    EXPECT_EQ(text(3, "Corner"), "Bonus round");
    EXPECT_EQ(text(3, "Advance"), "Top 8 advance");
    EXPECT_EQ(text(2, "Advance"), "Top 6 advance");

    // Back one round (a lost round continued does not move it, but a new run does): the bonus round is not won yet.
    std::vector<Ref<SceneObject>> before;
    for (int round = 1; round <= 6; ++round) before.push_back(card(round));
    info.CurrentRoundIndex = 2;
    strip->Setup(info);
    Game().Frames(1);
    for (const Ref<SceneObject>& old : before) EXPECT_FALSE(old) << "a card of the earlier build is kept";
    ASSERT_TRUE(card(3));
    EXPECT_TRUE(card(3)->GetComponent<SpecialRoundCardView>());
    EXPECT_EQ(text(3, "Corner"), "Bonus round");
    EXPECT_FALSE(shown(3, "Fader")) << "the current round is not faded";
    EXPECT_TRUE(card(1)->GetComponent<CompletedNormalRoundCardView>());
}

}  // namespace
}  // namespace karvex::pvp
