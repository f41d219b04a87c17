/*
 * Fills the tournament window's ranking and milestone lists from its real templates and reads the
 * result back from the scene tree, the labels and, in one test, the drawn pixels. The fixture
 * builds an offline application with the window under a UI root, then feeds made-up ranked players
 * to the view's own fill routine. That routine works over several frames, so the tests run frames
 * before they read the rows, and one test stops it halfway. Single rows are also made from their
 * templates to check how they write places and rewards, and the last tests show the whole window.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "game/app/app.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rank_views.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/menus/popups/dialog_popup.h"
#include "support/game/game_test.h"

namespace karvex::challenges {
namespace {

/// The tournament window's lists, filled from its own templates in a bare application.
class TournamentRankViews : public GameTest {
protected:
    // No mission is booted: an offline application and the window's own object are enough. The
    // window is parented and activated before its rank view is taken from it.
    void SetUp() override {
        CreateApp({.offline = true});
        _root = Game().Show("ui/UiRoot");
        const Ref<SceneObject> window = Instantiate(Resources::Load<SceneObject>("tournament/Tournament"));
        window->GetTransform().SetParent(&_root->GetTransform(), false);
        window->SetActive(true);
        _window = window->GetComponent<Tournament>();
        view = _window->RankView();
        ASSERT_TRUE(view);
        rewards = App::TournamentManager().RewardRepository().Rewards();
        // Several tests index the prizes directly, and the last band is recognised by its place
        // among the eight, so a different number ends the setup here.
        ASSERT_EQ(rewards.size(), 8U);
    }

    // The name is made from the rank, so rank 43 becomes "P43" and a row can be recognised by its
    // text alone.
    static leaderboards::RankedPlayer Ranked(int rank, int tier, int score) {
        leaderboards::RankedPlayer player;
        player.rank = rank;
        player.score = score;
        player.name = "P" + std::to_string(rank);
        player.rankingTier = tier;
        player.countryCode = "DE";
        return player;
    }

    /// The top three and five around `playerRank`, in the band of the fifth prize (11 to 50).
    void Fill(int playerRank, int frames = 8) {
        const TournamentRewardRepository& repository = App::TournamentManager().RewardRepository();
        std::vector<std::optional<TournamentRankData>> rows{TournamentRankData(Ranked(1, 0, 30000), &repository),
                                                            TournamentRankData(Ranked(2, 1, 9500), &repository),
                                                            TournamentRankData(Ranked(3, 2, 1200), &repository)};
        // Centres five ranks on the player: 43 gives 41 to 45, and 12 gives 10 to 14. An unranked
        // player, passed as -1, gets 41 to 45 as well, but none of those rows is the player's.
        const int first = playerRank > 0 ? playerRank - 2 : 41;
        // An empty entry stands for the jump in ranks after the top three. When the neighbours
        // begin at 4 they follow on directly and no break is added.
        if (first > 4) rows.emplace_back();
        for (int rank = first; rank < first + 5; ++rank) {
            // The prize band that a rank falls into, counted from 0: ranks 1 to 3 have one band
            // each, 4 to 10 share band 3, and later ranks get band 4. For a player at 12, rank 10
            // is therefore still in band 3 while 11 to 14 are in band 4.
            const int band = rank <= 3 ? rank - 1 : rank <= 10 ? 3 : 4;
            rows.emplace_back(TournamentRankData(Ranked(rank, band, 800), &repository));
        }
        // The player's own record has 650 points while the ranked rows have 800, so a label shows
        // which of the two it was filled from.
        TournamentRankData player("Me", playerRank, 650, {});
        // Set before the routine starts, because the routine runs inside the view and the view's
        // own idea of the player's rank has to match the rows.
        view->_playerRank = playerRank;
        view->StartRoutine(view->PopulateRewardList(rewards, rows, player, 4, 3));
        // The routine moves on as frames pass. The default of eight frames lets it finish, and a
        // smaller number leaves the list partly built.
        Game().Frames(frames);
    }

    // True if the object exists and its own flag is on. Its parents are not looked at, so it can
    // be true inside a hidden panel, and a path that leads nowhere reads as not shown.
    static bool Shown(const Component& owner, const std::string& path) {
        const Ref<Transform> found = owner.GetTransform().Find(path);
        return found && found->GetSceneObject().ActiveSelf();
    }

    // The path has to lead to an object with a label. The text is read whether or not the object
    // is shown.
    static std::string Text(const Transform& owner, const std::string& path) {
        return owner.Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    }

    /// The list's rows as "prize <rank text>", "gap" or the ranked name followed by "+" when its points show.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const Transform* child : view->Grid()->GetTransform().ChildPointers()) {
            const SceneObject& row = child->GetSceneObject();
            // Inactive rows are left out, so a prize row that has been made but not yet revealed
            // does not appear in the answer.
            if (!row.ActiveSelf()) continue;
            if (row.GetComponent<TournamentRewardPerRankListItem>()) {
                rows.push_back("prize " + Text(*child, "Rank"));
            } else if (row.GetComponent<TournamentRankListItem>()) {
                rows.push_back(Text(*child, "Name") + (Shown(*child, "Score") ? "+" : ""));
            } else {
                rows.push_back("gap");
            }
        }
        return rows;
    }

    // Each active flag adds 1, so the result is the number of stars lit and not the number of star
    // objects in the row.
    static int StarsShown(const Transform& row, const std::string& stars) {
        int shown = 0;
        for (const Transform* star : row.Find(stars)->ChildPointers()) shown += star->GetSceneObject().ActiveSelf();
        return shown;
    }

    // Kept so that tests which make a single row from its template can put it under the same UI
    // root.
    Ref<SceneObject> _root;
    Ref<Tournament> _window;
    Ref<TournamentRankView> view;
    std::vector<Ref<TournamentReward>> rewards;
};

TEST_F(TournamentRankViews, EachBandIsFollowedByItsEntriesWithTheGapUnderEveryBandAndTheBandsReadTheirPlaces) {
    Fill(43);
    const std::vector<std::string> rows = Rows();
    // Fatal, since the next comparison takes the first twelve rows by iterator.
    ASSERT_GE(rows.size(), 12U);
    // Outside the first twelve, the points of the first three bands' entries are not shown.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 12),
              (std::vector<std::string>{"prize #1", "P1", "gap", "prize #2", "P2", "gap", "prize #3", "P3", "gap",
                                        "prize #4 – 10", "gap", "prize #11 – 50"}));
    // The neighbours are counted across the whole list, so each has to come exactly once, under
    // its own band. The plus sign tells that their points are shown, unlike those of the top
    // three.
    for (const char* neighbour : {"P41+", "P42+", "P43+", "P44+", "P45+"})
        EXPECT_EQ(std::ranges::count(rows, neighbour), 1) << neighbour;
    EXPECT_EQ(rows.back(), "gap");
    EXPECT_EQ(std::ranges::count(rows, "prize #1,001+"), 1) << "the last band runs on to the end of the ranking";
    // One gap for each of the eight bands, those without entries included. The empty entry among
    // the input rows therefore adds no ninth gap.
    EXPECT_EQ(std::ranges::count(rows, "gap"), std::ssize(rewards));
    EXPECT_TRUE(view->IsFilled());

    // The player's row is lit, and its pinned copy carries its place and points.
    const Ref<SceneObject> own = view->PlayerListItem();
    ASSERT_TRUE(own);
    EXPECT_EQ(Text(own->GetTransform(), "Name"), "P43");
    EXPECT_EQ(Text(own->GetTransform(), "Rank"), "#43");
    EXPECT_EQ(own->GetComponent<Image>()->GetSprite().Name(), "RankingRowPlayer");
    ASSERT_TRUE(view->AnchoredItem());
    EXPECT_EQ(view->AnchoredItem()->Name(), "Pinned");
    // 800 is the score of the ranked row P43, not the 650 of the player's separate record, so the
    // pinned row repeats the list's row.
    EXPECT_EQ(Text(view->AnchoredItem()->GetTransform(), "Score"), "800 pts");

    // The first band's rifle and what the bands give; a band without rifle tells no "tap for info".
    const Ref<TournamentRewardPerRankListItem> first = view->ListItems().front();
    EXPECT_TRUE(Shown(*first, "Weapon/TapForInfo"));
    EXPECT_EQ(Text(first->GetTransform(), "Coins/Label"), "60,000");
    EXPECT_EQ(Text(first->GetTransform(), "Diamonds/Label"), "3,000");
    EXPECT_FALSE(Shown(*view->ListItems()[1], "Weapon/TapForInfo"));
    // The rank controller counts no points to the next band, so neither objective is marked.
    for (const Ref<TournamentRewardPerRankListItem>& band : view->ListItems()) {
        EXPECT_FALSE(Shown(*band, "Current"));
        EXPECT_FALSE(Shown(*band, "Next"));
    }
    // With points to go, the marks show: beside the rifle, or centred in a band without one.
    const Ref<TournamentRewardPerRankListItem> second = view->ListItems()[1];
    // The first flag marks a band as the current one and the second as the next one, and the
    // number is the points still to go. With the second flag and 120 points, the label beside the
    // rifle asks for 120 points.
    first->SetRewardData(*rewards[0], false, true, 120);
    second->SetRewardData(*rewards[1], true, false, 40);
    EXPECT_TRUE(Shown(*first, "Next/Beside"));
    EXPECT_FALSE(Shown(*first, "Next/Centred"));
    EXPECT_EQ(Text(first->GetTransform(), "Next/Beside/Label"), "[e86d1e]120[-] points to the next prize");
    EXPECT_FALSE(Shown(*first, "Current"));
    EXPECT_TRUE(Shown(*second, "Current/Line"));
    EXPECT_FALSE(Shown(*second, "Current/Bar"));
    EXPECT_FALSE(Shown(*second, "Next"));
    second->SetRewardData(*rewards[1], false, true, 40);
    EXPECT_TRUE(Shown(*second, "Next/Centred"));
    EXPECT_EQ(Text(second->GetTransform(), "Next/Centred/Label"), "[e86d1e]40[-] points to the next prize");
    // Takes the marks away again, so that the picture below shows the list as the rank controller
    // leaves it.
    first->SetRewardData(*rewards[0], false, false, 0);
    second->SetRewardData(*rewards[1], false, false, 0);

    // The bands slide in from the left and fade in.
    Game().Seconds(1);
    EXPECT_EQ(first->GetComponent<RectTransform>()->Shift(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(first->GetComponent<TweenAlpha>()->Value(), 1);
    Game().Screenshot("/tmp/tourney34_rank_view.png");

    view->ClearList();
    // The rows do not count as gone until frames have passed, so the number of children is read
    // after two of them.
    Game().Frames(2);
    EXPECT_FALSE(view->IsFilled());
    EXPECT_EQ(view->Grid()->GetTransform().ChildCount(), 0);
}

TEST_F(TournamentRankViews, ThePlayersPinnedRowHidesTheRowsItCovers) {
    Fill(43);
    Game().Seconds(1);
    const Ref<Transform> pinned = view->GetTransform().FindDescendant("Pinned");
    ASSERT_TRUE(pinned && pinned->GetSceneObject().ActiveInHierarchy()) << "the player's own row is out of view";
    // Draws one frame offscreen and reads it back once drawing has finished, which gives two
    // pictures that can be compared pixel by pixel.
    const auto draw = [] {
        Graphics::OpenOffscreen();
        Graphics::DrawFrame();
        Graphics::Finish();
        return Graphics::ReadScreen();
    };
    const Bitmap overRows = draw();
    // Makes the rows transparent without removing them, so the layout and the pinned row stay
    // where they were and the rows' visibility is all that changes between the two pictures.
    view->Grid()->AddComponent<CanvasGroup>().SetAlpha(0);
    Game().Frames(1);
    const Bitmap overNothing = draw();

    // Inside its rounded edge the pinned row looks the same whatever lies under it.
    const Rect row = pinned->GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
    int differing = 0;
    int looked = 0;
    // Six pixels are left out on every side, because the rounded edge lets the background through
    // there.
    for (int y = static_cast<int>(row.y) + 6; y < static_cast<int>(row.Top()) - 6; ++y) {
        for (int x = static_cast<int>(row.x) + 6; x < static_cast<int>(row.Right()) - 6; ++x) {
            ++looked;
            differing += overRows.At(x, y) != overNothing.At(x, y);
        }
    }
    // Guards the next check: with an empty or tiny rectangle, no differing pixel would be found
    // whatever was drawn.
    EXPECT_GT(looked, 5000);
    EXPECT_EQ(differing, 0) << "pixels of the pinned row that show the rows under it";
    // The rows were there to show through: above the pinned row the two pictures differ.
    int rowsSeen = 0;
    // Looks at a strip of up to 200 pixels above the pinned row, as y grows upward. Rows must have
    // been visible there in the first picture, or the comparison would prove nothing.
    for (int y = static_cast<int>(row.Top()) + 1; y < static_cast<int>(row.Top()) + 200; ++y) {
        for (int x = static_cast<int>(row.x); x < static_cast<int>(row.Right()); ++x)
            rowsSeen += overRows.At(x, y) != overNothing.At(x, y);
    }
    EXPECT_GT(rowsSeen, 1000);
}

TEST_F(TournamentRankViews, ThePrizeRowsStayHiddenUntilTheListSlidesInWhileItsEntriesShowAsTheyCome) {
    // Counts the active prize rows and the active player rows separately. Gaps belong to neither
    // count.
    const auto shown = [this] {
        int prizes = 0;
        int entries = 0;
        for (const Transform* child : view->Grid()->GetTransform().ChildPointers()) {
            const SceneObject& row = child->GetSceneObject();
            if (!row.ActiveSelf()) continue;
            prizes += row.GetComponent<TournamentRewardPerRankListItem>() ? 1 : 0;
            entries += row.GetComponent<TournamentRankListItem>() ? 1 : 0;
        }
        return std::pair(prizes, entries);
    };
    // The fill clears the list and waits a frame, then makes every row: the prizes' hidden, the entries' shown.
    Fill(43, 1);
    const auto [prizes, entries] = shown();
    EXPECT_EQ(prizes, 0);
    EXPECT_GT(entries, 0);
    EXPECT_FALSE(view->IsFilled());
    Game().Frames(1);
    // One more frame reveals all eight prizes together, and at that same point the view reports
    // itself filled.
    EXPECT_EQ(shown().first, static_cast<int>(rewards.size()));
    EXPECT_TRUE(view->IsFilled());
}

TEST_F(TournamentRankViews, TheFirstBandsPointsShowOnlyWithinTheFirstTwelveAndAnUnrankedPlayerComesLast) {
    // Rank 12 is the last that still shows the top scores and 13 the first that does not. The
    // value -1 stands for a player without a rank.
    const struct {
        int playerRank;
        bool topScores;
    } cases[] = {{12, true}, {13, false}, {-1, false}};
    for (const auto& test : cases) {
        // The same view is filled again for each case, which works because the routine clears the
        // list first.
        Fill(test.playerRank);
        const std::vector<std::string> rows = Rows();
        ASSERT_GE(rows.size(), 4U);
        // Row 0 is the first prize, so row 1 is the entry of the player in first place.
        EXPECT_EQ(rows[1], test.topScores ? "P1+" : "P1") << test.playerRank;
        // The checks below concern an unranked player, who is in none of the ranked rows and has
        // to be added as "Me".
        if (test.playerRank >= 0) continue;
        EXPECT_EQ(rows.back(), "Me+") << "appended last, with its points";
        const Ref<SceneObject> own = view->PlayerListItem();
        ASSERT_TRUE(own);
        EXPECT_EQ(Text(own->GetTransform(), "Rank"), "") << "an unranked place is blank";
        EXPECT_EQ(own->GetComponent<Image>()->GetSprite().Name(), "RankingRowPlayer");
    }
}

TEST_F(TournamentRankViews, ARowShowsTheTierOfItsPointsAsStarsAndKeepsItsFlagOutOfSight) {
    Fill(43);
    // The milestones are 300 ... 25,000: 30,000 points reach the best tier, 9,500 the third, 1,200 the sixth.
    const struct {
        const char* name;
        int stars;
        float red;
    } cases[] = {{"P1", 5, 205.0F / 255}, {"P2", 4, 155.0F / 255}, {"P3", 2, 80.0F / 255}};
    for (const auto& test : cases) {
        const Transform* row = nullptr;
        for (const Transform* child : view->Grid()->GetTransform().ChildPointers()) {
            // The type is tested first because prize rows and gaps are children of the same grid,
            // and the name is read just from rows that hold a player.
            if (child->GetSceneObject().GetComponent<TournamentRankListItem>() && Text(*child, "Name") == test.name)
                row = child;
        }
        ASSERT_TRUE(row) << test.name;
        EXPECT_EQ(StarsShown(*row, "Tier"), test.stars) << test.name;
        // The tier also sets the stars' colour. The red part of the first star is enough to tell
        // the three tiers apart.
        EXPECT_FLOAT_EQ(row->Find("Tier/Star1")->GetSceneObject().GetComponent<Image>()->GetColor().r, test.red)
            << test.name;
        const TournamentRankListItem& item = *row->GetSceneObject().GetComponent<TournamentRankListItem>();
        EXPECT_FALSE(Shown(item, "Flag")) << "the flag is handed to the row and kept out of sight";
        EXPECT_FALSE(Shown(item, "Badge")) << "a player has no squad badge";
    }
}

TEST_F(TournamentRankViews, TheMilestonesListTheHighestFirstWithTheirTierGroupedPointsAndWhatTheyGive) {
    const Ref<TournamentRewardPerTierView> milestones = _window->RewardByTierView();
    ASSERT_TRUE(milestones);
    _window->ShowRewardsPerTierView();
    const std::vector<TournamentScoreReward>& table = App::TournamentManager().RewardRepository().ScoreRewards();
    // The cases below reach row 6, the last of the seven milestones.
    ASSERT_EQ(table.size(), 7U);
    milestones->StartRoutine(milestones->PopulateRewardsList(table));
    // True as soon as the routine has been started, before the frames in which the rows are made.
    // The rank view differs here: it turns filled when its prizes are revealed.
    EXPECT_TRUE(milestones->IsFilled()) << "so that a second press does not fill it again";
    Game().Frames(4);
    const std::vector<Ref<TournamentRewardPerTierListItem>>& rows = milestones->ListItems();
    ASSERT_EQ(rows.size(), 7U);
    const struct {
        // Counted from the top of the list. Row 0 is therefore the highest milestone, labelled
        // "1." with 25,000 points, and row 6 the lowest, labelled "7." with 300.
        std::size_t row;
        const char* tier;
        const char* score;
        const char* coins;
        const char* diamonds;
        const char* skulls;
        int stars;
    } cases[] = {{0, "1.", "25,000", "15,000", "400", "+5", 5},
                 {2, "3.", "9,000", "6,000", "150", "+3", 4},
                 {6, "7.", "300", "500", "0", "+1", 2}};
    for (const auto& test : cases) {
        const Transform& row = rows[test.row]->GetTransform();
        EXPECT_EQ(Text(row, "Tier"), test.tier);
        EXPECT_EQ(Text(row, "Score"), test.score);
        EXPECT_EQ(Text(row, "Coins/Label"), test.coins);
        EXPECT_EQ(Text(row, "Diamonds/Label"), test.diamonds);
        EXPECT_EQ(Text(row, "Skulls/Label"), test.skulls);
        EXPECT_EQ(StarsShown(row, "Stars"), test.stars) << test.tier;
        // No row is the player's after the fill. The mark and the other background come with an
        // explicit call, made on row 2 further down.
        EXPECT_FALSE(rows[test.row]->IsPlayerTier());
        EXPECT_FALSE(Shown(*rows[test.row], "Player"));
        EXPECT_EQ(row.GetSceneObject().GetComponent<Image>()->GetSprite().Name(), "RankingRowDefault");
    }
    rows[2]->SetIsPlayerTier(true);
    EXPECT_TRUE(Shown(*rows[2], "Player"));
    EXPECT_EQ(rows[2]->GetComponent<Image>()->GetSprite().Name(), "RankingRowPlayer");
    Game().Seconds(1);
    Game().Screenshot("/tmp/tourney34_milestones.png");
}

TEST_F(TournamentRankViews, AMilestoneWithoutSkullsHidesTheirAmountAndIcon) {
    // A single row from its template is enough here, as no entry of the filled table is needed for
    // the check.
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("tournament/TournamentTierRow"));
    object->GetTransform().SetParent(&_root->GetTransform(), false);
    const Ref<TournamentRewardPerTierListItem> row = object->GetComponent<TournamentRewardPerTierListItem>();
    // Shown first, so that the checks after `HideEnergyReward` prove a change and not just the
    // template's starting state.
    row->SetEnergyReward("+2");
    EXPECT_TRUE(Shown(*row, "Skulls/Label"));
    EXPECT_TRUE(Shown(*row, "Skulls/Icon"));
    row->HideEnergyReward();
    EXPECT_FALSE(Shown(*row, "Skulls/Label"));
    EXPECT_FALSE(Shown(*row, "Skulls/Icon"));
}

TEST_F(TournamentRankViews, ABandReadsOnePlaceARangeOrAShareOfTheRanking) {
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("tournament/TournamentRewardRow"));
    object->GetTransform().SetParent(&_root->GetTransform(), false);
    const Ref<TournamentRewardPerRankListItem> row = object->GetComponent<TournamentRewardPerRankListItem>();
    const struct {
        const char* json;
        int index;
        const char* text;
    } cases[] = {
        {R"({"_rankRange": [1]})", 0, "#1"},
        {R"({"_rankRange": [4, 10]})", 3, "#4 – 10"},
        {R"({"_rankRange": [1001]})", 7, "#1,001+"},
        {R"({"_rewardMode": "PositionPercentage", "_rankPercentageRange": [0.5]})", 2, "Top 0.5%"},
        {R"({"_rewardMode": "PositionPercentage", "_rankPercentageRange": [1, 5]})", 2, "Top 1% to 5%"},
    };
    // The first and third cases both give one number, yet read "#1" and "#1,001+". The plus sign
    // goes with index 7, the last of the eight bands, which has no upper end. In percentage mode
    // one number reads as a share from the top and two read as a span.
    for (const auto& test : cases) {
        // A new reward for each case, so that no field set by one JSON text carries over into the
        // next, which may not name it.
        const Ref<TournamentReward> reward = CreateAsset<TournamentReward>();
        ReadJson(JsonValue::Parse(test.json), *reward);
        // The JSON holds no index, so it is set by hand before the row reads the reward.
        reward->Index = test.index;
        row->SetRewardData(*reward, false, false, -1);
        EXPECT_EQ(Text(row->GetTransform(), "Rank"), test.text) << test.json;
    }
}

TEST_F(TournamentRankViews, TheWindowShowsTheDownloadsOfTheWeeksMissionsAndOfTheMods) {
    // Marks the tutorial as already shown before the window opens, so that it does not come up
    // over the parts being checked.
    App::TournamentManager().SetHasShowedTutorial(true);
    _window->Show();
    Game().Seconds(1);
    for (const char* path : {"Mission/Download", "Mission/ModsDownload"}) {
        const Ref<Transform> plate = _window->GetTransform().Find(path);
        ASSERT_TRUE(plate) << path;
        const Ref<bundles::BundleDownloadStatusView> status =
            plate->GetSceneObject().GetComponent<bundles::BundleDownloadStatusView>();
        ASSERT_TRUE(status) << path;
        // Finding the view is not enough: it must also have been given a bundle to follow, which
        // happens as the window is shown.
        EXPECT_TRUE(status->SelectedBundle()) << path << " follows its content";
    }
}

TEST_F(TournamentRankViews, TheProcessingErrorShowsItsTitleAndContent) {
    // The controller sits on the same object as the window, so no separate one has to be made.
    const Ref<TournamentController> controller = _window->GetComponent<TournamentController>();
    ASSERT_TRUE(controller);
    App::TournamentManager().SetHasShowedTutorial(true);
    _window->Show();
    Game().Seconds(1);
    // Called directly, so the message can be checked without having a reward fail on the server.
    controller->ShowProcessingRewardError();
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Prize on its way"));
    EXPECT_TRUE(Game().ShowsText("Your prize is still being counted"));
}

}  // namespace
}  // namespace karvex::challenges
