/*
 * Checks the pages of the end-of-match popup without playing a match: the tests hand data to the
 * scoreboard, a single row and the reward page, then read back labels, buttons, alphas and
 * positions. Row and Rewards build sample records that the tests adjust. Data goes in through
 * calls such as SetData, SetScoreboardViewInfo and SetRewardViewData, while Show and ShowRewards
 * bring up the pages. Tests of motion advance the game by set times and check which parts have
 * appeared, so their steps depend on the durations used by the views.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/bundles/views/loading_widget.h"
#include "game/gear/store/boost_widgets.h"
#include "game/pvp/hub/endmatch/end_match_popup.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// The end-of-match popup made from its template in a bare application, its pages driven as its presenter does.
class EndMatchViews : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        _root = Game().Show("ui/UiRoot");
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("pvp/endmatch/ArenaEndMatchHUDPopup"));
        object->GetTransform().SetParent(&_root->GetTransform(), false);
        _popup = object->GetComponent<ArenaEndMatchHUDPopup>();
    }

    // Does nothing unless the variable names a folder to write to, so the pictures never decide
    // whether a test passes.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    static std::string Text(const Component& owner, const std::string& path) {
        return owner.GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    }

    // A path that is not found counts as hidden instead of stopping the test, unlike in Text,
    // which needs the label to exist.
    static bool Shown(const Component& owner, const std::string& path) {
        const Ref<Transform> found = owner.GetTransform().Find(path);
        return found && found->GetSceneObject().ActiveInHierarchy();
    }

    // Builds a row whose name derives from its id, so "them" is shown as "Name of them" and a
    // report can be matched to its row by either. GearRating is the number that appears in the
    // Defense column. The ratio and the score are ready-made texts, while the rating and the
    // damage are plain numbers that the row formats.
    static PvpEndMatchScoreBoardItemView::ViewInfo Row(const std::string& id, bool local = false) {
        PvpEndMatchScoreBoardItemView::ViewInfo row;
        row.PlayerID = id;
        row.PlayerNameWithClan = "Name of " + id;
        row.PositionLabel = "1";
        row.GearRating = 1250;
        row.WeaponDamage = 4321;
        row.KillDeathRatio = "7/3";
        row.Score = "1,200";
        row.IsLocalPlayer = local;
        return row;
    }

    PvpEndMatchScoreboardView& Scoreboard() { return _popup->ScoreboardView(); }

    Ref<SceneObject> _root;
    Ref<ArenaEndMatchHUDPopup> _popup;
};

TEST_F(EndMatchViews, TheScoreboardLoadsUntilItsRowsComeWhichItBuildsOnceWithUpperCaseHeaders) {
    _popup->Show(false, false);
    Game().Frames(2);
    // Until the rows come: the loading sign, and no next button.
    const Ref<bundles::LoadingWidget> loading = Scoreboard().GetComponentInChildren<bundles::LoadingWidget>(true);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(Shown(Scoreboard(), "Next"));

    // Loading: the next button has no text and does not react, its loading image turns.
    Scoreboard().SetData([](PvpEndMatchScoreboardView::Data& data) {
        data.NextButtonLoading = true;
        data.Label.Title = "BATTLE RESULT";
        data.Label.NextButton = "NEXT";
    });
    EXPECT_EQ(Text(Scoreboard(), "Title"), "BATTLE RESULT");
    // The text is held back and not lost: "NEXT" stays in the data while the button loads.
    EXPECT_EQ(Text(Scoreboard(), "Next/Label"), "");
    EXPECT_FALSE(Scoreboard().GetTransform().Find("Next")->GetComponent<Button>()->Enabled());
    EXPECT_TRUE(Scoreboard().GetTransform().Find("Next/Loading")->GetSceneObject().ActiveSelf());
    // The action receives the present data, so changing this one flag keeps the labels set before,
    // and "NEXT" comes back without being given again.
    Scoreboard().SetData([](PvpEndMatchScoreboardView::Data& data) { data.NextButtonLoading = false; });
    EXPECT_EQ(Text(Scoreboard(), "Next/Label"), "NEXT");
    EXPECT_TRUE(Scoreboard().GetTransform().Find("Next")->GetComponent<Button>()->Enabled());
    EXPECT_FALSE(Scoreboard().GetTransform().Find("Next/Loading")->GetSceneObject().ActiveSelf());
    // The data set whole through its property is applied as by `SetData`.
    PvpEndMatchScoreboardView::Data whole = Scoreboard().CurrentData();
    // Only the title differs from the copy, so the button's text must come through the write
    // unchanged.
    whole.Label.Title = "RESULT";
    Scoreboard().SetCurrentData(whole);
    EXPECT_EQ(Text(Scoreboard(), "Title"), "RESULT");
    EXPECT_EQ(Scoreboard().CurrentData().Label.NextButton, "NEXT");

    // The nine texts are matched to the columns by position, so their order here matters. The view
    // turns them into capitals, "k/d" into "K/D".
    Scoreboard().LocalizeHeader(
        {"Rank", "Player", "Report", "Defense points", "Weapon damage", "k/d", "Score", "Pattern", "Decal"});
    EXPECT_EQ(Text(Scoreboard(), "Table/Header/Rank"), "RANK");
    EXPECT_EQ(Text(Scoreboard(), "Table/Header/Defense"), "DEFENSE POINTS");
    EXPECT_EQ(Text(Scoreboard(), "Table/Header/KD"), "K/D");

    std::vector<ReportPlayerInfo> reported;
    PvpEndMatchScoreboardView::ViewInfo info;
    info.OrderedMatchPlayerScores = {Row("me", true), Row("them"), Row("other")};
    info.OnReportClick = [&](const ReportPlayerInfo& player) { reported.push_back(player); };
    // The rows' arrival is what ends the loading state: the sign goes and the next button appears.
    Scoreboard().SetScoreboardViewInfo(info);
    EXPECT_FALSE(loading->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(Shown(Scoreboard(), "Next"));
    const auto& rows = Scoreboard().Rows();
    ASSERT_EQ(rows.size(), 3U);
    // The row groups the digits of its numbers, 1250 into "1,250" and 4321 into "4,321", but
    // passes the ratio on as it was given.
    EXPECT_EQ(Text(*rows[1], "Defense"), "1,250");
    EXPECT_EQ(Text(*rows[1], "Weapon/Damage"), "4,321");
    EXPECT_EQ(Text(*rows[1], "KD"), "7/3");
    EXPECT_EQ(Text(*rows[1], "Player/Name"), "Name of them");

    // The header, then a row each 0.3 s.
    const auto alpha = [](const Component& view) { return view.GetComponent<CanvasGroup>()->Alpha(); };
    const Component& header = *Scoreboard().GetTransform().Find("Table/Header");
    // The checks fall at 0.1, 0.4 and 0.6 s: at first nothing has begun, then only the header,
    // then the first row but not the second. Another 2 s is ample for the third row to finish.
    Game().Seconds(0.1);
    EXPECT_EQ(alpha(header), 0);
    Game().Seconds(0.3);
    EXPECT_GT(alpha(header), 0);
    EXPECT_EQ(alpha(*rows[0]), 0);
    Game().Seconds(0.2);
    EXPECT_GT(alpha(*rows[0]), 0);
    EXPECT_EQ(alpha(*rows[1]), 0);
    Game().Seconds(2);
    EXPECT_EQ(alpha(*rows[2]), 1);
    Shot("end_match_scoreboard");

    // Built once: other rows later change nothing.
    info.OrderedMatchPlayerScores = {Row("x")};
    Scoreboard().SetScoreboardViewInfo(info);
    EXPECT_EQ(Scoreboard().Rows().size(), 3U);
    // The first row still belongs to "me", so the later list has neither replaced the rows nor
    // rewritten them.
    EXPECT_EQ(Scoreboard().Rows()[0]->PlayerID(), "me");
}

TEST_F(EndMatchViews, TheLocalRowNeverOffersAReportAndAReportedPlayersButtonStaysButCannotBePressed) {
    _popup->Show(false, false);
    std::vector<ReportPlayerInfo> reported;
    PvpEndMatchScoreboardView::ViewInfo info;
    info.OrderedMatchPlayerScores = {Row("me", true), Row("them"), Row("other")};
    info.OnReportClick = [&](const ReportPlayerInfo& player) { reported.push_back(player); };
    // Before the rows there is nothing to toggle.
    Scoreboard().ToggleReportButtons({"them"});
    Scoreboard().SetScoreboardViewInfo(info);
    Scoreboard().SetData([](PvpEndMatchScoreboardView::Data& data) { data.NextButtonLoading = false; });
    // Naming the local player changes nothing for the others, and his own button stays hidden
    // whether he is listed or not.
    Scoreboard().ToggleReportButtons({"me"});
    const auto& rows = Scoreboard().Rows();
    const auto button = [](const PvpEndMatchScoreBoardItemView& row) {
        return row.GetTransform().Find("Report/Button")->GetComponent<Button>();
    };
    EXPECT_FALSE(button(*rows[0])->GetSceneObject().ActiveSelf());
    for (const std::size_t row : {1U, 2U}) {
        EXPECT_TRUE(button(*rows[row])->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(button(*rows[row])->Interactable());
    }
    // Gives the rows time to fade in before one of their buttons is tapped.
    Game().Seconds(2);
    // The player's own button is hidden, so this is the first opponent's.
    Game().Tap("Report/Button");
    ASSERT_EQ(reported.size(), 1U);
    // The report carries the id as well as the name, and both must come from the tapped row and
    // not from the first one in the list.
    EXPECT_EQ(reported[0].PlayerID, "them");
    EXPECT_EQ(reported[0].PlayerName, "Name of them");

    // The list says whose button is locked: "them" is on it and loses its press, while "other" is
    // not and keeps it. Locking changes only whether the button reacts, so it stays in place.
    Scoreboard().ToggleReportButtons({"them", "me"});
    EXPECT_FALSE(button(*rows[0])->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(button(*rows[1])->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(button(*rows[1])->Interactable());
    EXPECT_TRUE(button(*rows[2])->Interactable());
}

TEST_F(EndMatchViews, ARowShowsOnlyThePatternAndDecalIconsItHasTheSeasonalOneGlowingAndTakesItsColours) {
    // The row is made straight from its template and put under the root, since what it does with
    // its data does not depend on a scoreboard around it.
    const Ref<PvpEndMatchScoreBoardItemView> row =
        Instantiate(Resources::Load<SceneObject>("pvp/endmatch/PvpEndMatchScoreBoardItemView"))
            ->GetComponent<PvpEndMatchScoreBoardItemView>();
    row->GetTransform().SetParent(&_root->GetTransform(), false);
    PvpEndMatchScoreBoardItemView::ViewInfo info = Row("them");
    info.PatternDescription = "+10% damage";
    info.PatternTexture = Resources::Load<Texture>("packs/pictures/HardCurrencyPack1");
    info.IsPatternSeasonal = true;
    // The decal gets only an empty text and the flag is null, so their pictures must be hidden
    // while the pattern's is shown.
    info.DecalDescription = "";
    info.CountryFlag = nullptr;
    row->SetData(info, {});
    EXPECT_TRUE(Shown(*row, "Pattern/Icon"));
    EXPECT_EQ(row->GetTransform().Find("Pattern/Icon")->GetComponent<Image>()->GetTexture(), info.PatternTexture);
    // The seasonal pattern's shine slides across its icon, after its delay.
    const Ref<Transform> shine = row->GetTransform().Find("Pattern/Icon/Shine/Bright");
    // Taken before time passes, so that the later position can be compared with it; the shine
    // moves left, towards smaller x.
    const float atRest = shine->GetComponent<RectTransform>()->AnchoredPosition().x;
    Game().Seconds(1.7);
    EXPECT_TRUE(row->GetTransform()
                    .Find("Pattern/Icon/Shine")
                    ->GetComponent<gear::SeasonalTemporaryBoostEffect>()
                    ->IsRunning());
    EXPECT_LT(shine->GetComponent<RectTransform>()->AnchoredPosition().x, atRest);
    // On the popup the scoreboard fades its rows in. This one stands alone, so its alpha is set by
    // hand to make it visible in the picture.
    row->GetComponent<CanvasGroup>()->SetAlpha(1);
    Shot("end_match_row_seasonal");
    EXPECT_FALSE(Shown(*row, "Decal/Icon"));
    EXPECT_FALSE(Shown(*row, "Player/Country"));
    EXPECT_EQ(Text(*row, "Pattern/Text"), "+10% damage");

    // The two colours go to different images, one on the Header child and one on the row itself,
    // so neither may spill over to the other.
    row->SetColors({.HeaderColor = Color::Red, .BackgroundColor = Color::Blue});
    EXPECT_EQ(row->GetTransform().Find("Header")->GetComponent<Image>()->GetColor(), Color::Red);
    EXPECT_EQ(row->GetComponent<Image>()->GetColor(), Color::Blue);
}

// Builds a full set of sample rewards, with the two flags that change the layout left to the
// caller.
PvpEndMatchRewardView::Data Rewards(bool detailed, bool subscriber) {
    PvpEndMatchRewardView::Data data;
    data.showDetailedScore = detailed;
    data.IsPremiumPlusSubscriber = subscriber;
    data.Label = {.Title = "REWARDS",
                  .PlayAgainButton = "PLAY AGAIN",
                  .ExitButton = "EXIT",
                  .RankingCardTitle = "RANKING",
                  .TrophiesCardTitle = "TROPHIES",
                  .MatchScoreCardTitle = "MATCH SCORE",
                  .MatchScoreCardSubtitle = "TOTAL",
                  .MatchScoreCardBaseRewardTitle = "Base reward",
                  .MatchScoreCardLeagueRewardTitle = "League reward",
                  .PvpCoinsCardTitle = "PVP COINS",
                  .PvpCoinsCardSubtitle = "TOTAL",
                  .PvpCoinsCardBaseRewardTitle = "Base reward",
                  .PvpCoinsCardScoreRewardTitle = "Score reward",
                  .PvpCoinsCardLeagueRewardTitle = "League reward",
                  .PvpDoubleRewardHeaderMessage = "DOUBLE YOUR PVP COINS",
                  .PvpDoubleRewardConfirmationButtonText = "SUBSCRIBE"};
    // The values are chosen so that sums and plain numbers can be told apart. The match score of
    // 745 differs from its parts, 600 + 100 = 700, and the coins' parts give 10 + 5 + 0 = 15,
    // which the multiplier 2 turns into 30.
    data.Value = {.Ranking = 12345,
                  .Trophies = 0,
                  .MatchScore = 745,
                  .MatchScoreBaseReward = 600,
                  .MatchScoreLeagueReward = 100,
                  .PvpCoinsBaseReward = 10,
                  .PvpCoinsScoreReward = 5,
                  .PvpCoinsLeagueReward = 0,
                  .PvpDoubleRewardMultiplier = 2};
    return data;
}

TEST_F(EndMatchViews, TheRewardPageSignsAndGroupsItsNumbersAndBreaksDownOnlyWhatItIsTold) {
    PvpEndMatchRewardView& view = _popup->RewardView();
    const Component& cards = *view.GetTransform().Find("Cards");
    // Each case gives the trophies, the two flags and the text expected on the trophies card.
    struct Case {
        int trophies;
        bool detailed;
        bool subscriber;
        const char* trophiesText;
    };
    // Zero gets a plus sign and a loss keeps its own minus. Both cases run on the same view, so
    // the second also shows that new data replaces what the first has written.
    for (const Case& c : {Case{0, false, false, "+0 "}, Case{-25, true, true, "-25 "}}) {
        PvpEndMatchRewardView::Data data = Rewards(c.detailed, c.subscriber);
        data.Value.Trophies = c.trophies;
        view.SetData(data);
        EXPECT_EQ(Text(view, "Title"), "REWARDS");
        EXPECT_EQ(Text(view, "Buttons/Exit/Label"), "EXIT");
        EXPECT_EQ(Text(cards, "Ranking/Standard/Title"), "RANKING");
        EXPECT_EQ(Text(cards, "Ranking/Standard/Value"), "12,345");
        EXPECT_EQ(Text(cards, "Trophies/Standard/Value"), c.trophiesText);
        const PvpEndMatchCard& matchScore = *cards.GetTransform().Find("MatchScore")->GetComponent<PvpEndMatchCard>();
        if (c.detailed) {
            // The total of the parts, which need not be the match score.
            EXPECT_EQ(Text(cards, "MatchScore/Subtitled/Value"), "+700 ");
            EXPECT_EQ(Text(cards, "MatchScore/Subtitled/Subtitle"), "TOTAL");
            EXPECT_EQ(Text(cards, "MatchScore/Detailed/Line1/Value"), "600");
            EXPECT_EQ(Text(cards, "MatchScore/Detailed/Line2/Name"), "League reward");
            // The match score has just two parts, so the third line of its breakdown is left
            // empty.
            EXPECT_EQ(Text(cards, "MatchScore/Detailed/Line3/Value"), "");
            EXPECT_EQ(matchScore.CurrentMode(), PvpEndMatchCard::Mode::StandardSubtitled);
        } else {
            EXPECT_EQ(Text(cards, "MatchScore/Standard/Value"), "+745 ");
            EXPECT_EQ(matchScore.CurrentMode(), PvpEndMatchCard::Mode::Standard);
        }
        // The coins are broken down in both cases; the flag for the detailed score affects only
        // the match score.
        EXPECT_EQ(Text(cards, "PvpCoins/Detailed/Line2/Name"), "Score reward");
        EXPECT_EQ(Text(cards, "PvpCoins/Detailed/Line2/Value"), "5");
        // The total is worked out from the parts, 10 + 5 + 0, and the doubled card takes the same
        // sum as its struck-through amount before multiplying it.
        EXPECT_EQ(Text(cards, "PvpCoins/Subtitled/Value"), "+15 ");
        EXPECT_EQ(Text(cards, "DoubleReward/Double/Multiplier"), "x2");
        EXPECT_EQ(Text(cards, "DoubleReward/Double/Slashed"), "+15 ");
        EXPECT_EQ(Text(cards, "DoubleReward/Double/Main"), "+30 ");
        EXPECT_EQ(Text(cards, "DoubleReward/Double/Confirm/Label"), "SUBSCRIBE");
        // The subscriber flag changes only the coins' picture here; the amounts above are the same
        // in both cases.
        EXPECT_EQ(cards.GetTransform().Find("PvpCoins/Icon")->GetComponent<Image>()->GetSprite().Name(),
                  c.subscriber ? "icon_elitepass" : "pvpCurrency");
    }
    // The data set whole through its property is applied as by `SetData`, and read back as a copy.
    PvpEndMatchRewardView::Data data = view.CurrentData();
    // The change is made to a copy and reaches the label only when the copy is set again.
    data.Value.Ranking = 7;
    view.SetCurrentData(data);
    EXPECT_EQ(Text(cards, "Ranking/Standard/Value"), "7");
    EXPECT_EQ(view.CurrentData().Value.Ranking, 7);
}

TEST_F(EndMatchViews, ATapCompletesTheRevealOnceAndOnlyThenDoesAPressFlipABrokenDownCard) {
    // The data is in place before the page is shown, as the reveal takes its texts and its choice
    // of displays from it.
    _popup->SetRewardViewData([](PvpEndMatchRewardView::Data& data) { data = Rewards(false, false); });
    PvpEndMatchRewardViewEffects& effects = _popup->RewardViewEffects();
    int finished = 0;
    Tracked listener;
    // Subscribed before the reveal starts, so its end cannot be missed, and counted so that a
    // second report would be noticed.
    _popup->FinishedRewardsAnimation().Subscribe(&listener, [&] { ++finished; });
    _popup->Show(false, false);
    _popup->ShowRewards();
    const Component& cards = *_popup->RewardView().GetTransform().Find("Cards");
    const auto card = [&](const char* name) {
        return cards.GetTransform().Find(name)->GetComponent<PvpEndMatchCard>();
    };
    const auto x = [&](const char* name) { return PlacementOf(cards.GetTransform().Find(name)->GetTransform()).x; };
    // Read before any time has passed, as the place the card must still have when the reveal is
    // over.
    const float coinsX = x("PvpCoins");
    // Without the doubled coins no card slides aside, and that card is left alone.
    EXPECT_FALSE(card("DoubleReward")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(effects.IsPlayingAnimation());
    // The title, then a second for each standard card and the coins' breakdown.
    Game().Seconds(4.5);
    EXPECT_TRUE(card("PvpCoins")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(card("PvpCoins")->CurrentMode(), PvpEndMatchCard::Mode::DetailedValues);
    // A press during the reveal is a tap that ends it, not a flip.
    Game().Tap("Cards/PvpCoins");
    EXPECT_FALSE(effects.IsPlayingAnimation());
    EXPECT_EQ(finished, 1);
    // Cutting the reveal short must leave the state it would have reached by itself: the coins on
    // their total, the exit button shown and the doubled card still hidden.
    EXPECT_EQ(card("PvpCoins")->CurrentMode(), PvpEndMatchCard::Mode::StandardSubtitled);
    EXPECT_TRUE(Shown(*_popup, "Rewards/Buttons/Exit"));
    EXPECT_FALSE(Shown(*_popup, "Rewards/Buttons/PlayAgain"));
    EXPECT_FALSE(card("DoubleReward")->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(x("PvpCoins"), coinsX);
    // Lets the first tap be dealt with fully, so that the next one is taken as a new press.
    Game().Frames(2);

    // Once it is over a tap does nothing more, and a press flips the coins between their parts and their total.
    Game().Tap("Cards/PvpCoins");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(effects.IsPlayingCardAnimation());
    // The display changes during the flip and not at the press, so the total is still current
    // right after the tap.
    EXPECT_EQ(card("PvpCoins")->CurrentMode(), PvpEndMatchCard::Mode::StandardSubtitled);
    // A second press while it flips is ignored.
    Game().Seconds(0.1);
    Game().Tap("Cards/PvpCoins");
    Game().Seconds(1.5);
    EXPECT_FALSE(effects.IsPlayingCardAnimation());
    // Had the second press counted, the card would be on its way back to the total, so finding the
    // parts here shows that one flip took place.
    EXPECT_EQ(card("PvpCoins")->CurrentMode(), PvpEndMatchCard::Mode::DetailedValues);
    // The match score is broken down only when the multiplier is on.
    Game().Tap("Cards/MatchScore");
    Game().Seconds(1.5);
    EXPECT_EQ(card("MatchScore")->CurrentMode(), PvpEndMatchCard::Mode::Standard);
}

TEST_F(EndMatchViews, TheDoubledCoinsSlideInFromTheRightAsTheOtherCardsMakeRoomOnTheLeft) {
    // The detailed flag is on this time, so the match score is broken down too and ends on its
    // total.
    _popup->SetRewardViewData([](PvpEndMatchRewardView::Data& data) { data = Rewards(true, false); });
    _popup->Show(true, true);
    _popup->ShowRewards();
    const Component& cards = *_popup->RewardView().GetTransform().Find("Cards");
    const auto x = [&](const char* name) { return PlacementOf(cards.GetTransform().Find(name)->GetTransform()).x; };
    const std::vector<const char*> names{"Ranking", "Trophies", "MatchScore", "PvpCoins", "DoubleReward"};
    std::vector<float> before;
    // The starting places are kept in the order of the names, so an index below stands for the
    // same card in both lists.
    for (const char* name : names) before.push_back(x(name));
    Game().Seconds(1);
    // After a second the earlier cards are still being revealed, and the doubled coins must not be
    // there yet.
    EXPECT_FALSE(cards.GetTransform().Find("DoubleReward")->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(Game().RunUntil([&] { return !_popup->RewardViewEffects().IsPlayingAnimation(); }, 15));
    // The first four cards end 107 units left of where they began and the fifth 107 units right of
    // its own start, so the distance between the two groups grows by 214.
    for (std::size_t card = 0; card < 4; ++card) EXPECT_NEAR(x(names[card]), before[card] - 107, 0.01) << names[card];
    EXPECT_NEAR(x("DoubleReward"), before[4] + 107, 0.01);
    EXPECT_EQ(cards.GetTransform().Find("DoubleReward")->GetComponent<PvpEndMatchCard>()->CurrentMode(),
              PvpEndMatchCard::Mode::DoubleValueMode);
    // Both parts and total have been shown by now, and the reveal leaves the card on the total.
    EXPECT_EQ(cards.GetTransform().Find("MatchScore")->GetComponent<PvpEndMatchCard>()->CurrentMode(),
              PvpEndMatchCard::Mode::StandardSubtitled);
    Shot("end_match_double_reward");
}

}  // namespace
}  // namespace karvex::pvp
