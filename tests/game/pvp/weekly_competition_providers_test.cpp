/*
 * Checks how leaderboard answers and prize tables turn into the rows, texts and prizes of a weekly
 * competition. Small test doubles hold the answers: a test fills them, initialises a provider and
 * reads the rows it built. One step further on, a presenter passes such rows to a recording view,
 * and the real view is checked by the text of its labels. The fetcher tests keep the callbacks and
 * answer them by hand, which fixes the order of request, answer and Dispose. The prize tests
 * follow a prize from the data service's answer through its provider to the manager and over a
 * save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_providers.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_tab.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_views.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/pvp/rewards/weekly_competition_prize.h"
#include "game/store/multipliers.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

using leaderboards::RankedPlayer;
using leaderboards::RankedSquad;

/// A prize tier of a single place, or of a range of them.
struct Reward final : profilehub::RankingReward {
    // One entry in places is a single place and two are the first and last place of a range. The
    // diamonds rise with the tier, 10 for index 0 and 60 for index 5, so the tiers differ in
    // value.
    Reward(std::vector<int> places, int index) {
        _rankRange = std::move(places);
        Index = index;
        SetDiamonds(10 * (index + 1));
    }
};

/// Tiers 0 to 2 are the first three places, then 4-10, 11-50 and 51-1000.
struct Prizes final : IPrizesProviders {
    Prizes() {
        for (const std::vector<int>& places :
             std::vector<std::vector<int>>{{1}, {2}, {3}, {4, 10}, {11, 50}, {51, 1000}}) {
            // The size is read before the push, so the first reward gets index 0 and the last 5.
            // Each reward has its own allocation, so the references in the table keep pointing at
            // it when the vector grows.
            owned.push_back(std::make_unique<Reward>(places, static_cast<int>(owned.size())));
            table.emplace_back(owned.back().get());
        }
    }
    const std::vector<Ref<profilehub::RankingReward>>& GetPlayerRewards() const override { return table; }
    Ref<profilehub::RankingReward> GetPlayerReward(int tier) const override {
        return tier >= 0 && tier < static_cast<int>(table.size()) ? table[tier] : nullptr;
    }
    const std::vector<Ref<profilehub::RankingReward>>& GetSquadRewards() const override { return table; }
    Ref<profilehub::RankingReward> GetSquadReward(int tier) const override { return GetPlayerReward(tier); }

    std::vector<std::unique_ptr<Reward>> owned;
    std::vector<Ref<profilehub::RankingReward>> table;
};

// Serves as six data sources at once, so a test passes the same object for several constructor
// arguments. An unset optional reads as a null pointer, which stands for a player without a row or
// without a squad. The getters lead straight into the members, so what they return is valid only
// until the test changes that member.
struct Answers final : IGlobalMemberPlayerAsyncData,
                       IGlobalTopPlayersAsyncData,
                       IGlobalAroundPlayersAsyncData,
                       IMemberSquadAsyncData,
                       ITopSquadsAsyncData,
                       IAroundSquadRankingAsyncData {
    const RankedPlayer* CurrentPlayer() const override { return own ? &*own : nullptr; }
    const std::vector<RankedPlayer>& TopPlayers() const override { return top; }
    const std::vector<RankedPlayer>& RankedPlayers() const override { return around; }
    const RankedSquad* CurrentSquad() const override { return ownSquad ? &*ownSquad : nullptr; }
    const std::vector<RankedSquad>& TopSquads() const override { return topSquads; }
    const std::vector<RankedSquad>& RankedSquads() const override { return aroundSquads; }

    std::optional<RankedPlayer> own;
    std::vector<RankedPlayer> top;
    std::vector<RankedPlayer> around;
    std::optional<RankedSquad> ownSquad;
    std::vector<RankedSquad> topSquads;
    std::vector<RankedSquad> aroundSquads;
};

// The tier counts from 0 and matches an index of Prizes. The score defaults to 100, so a row
// counts as scored unless the test passes 0, as the unplaced cases do.
RankedPlayer Player(const std::string& name, int rank, int tier, int score = 100) {
    RankedPlayer row;
    row.name = name;
    row.rank = rank;
    row.rankingTier = tier;
    row.score = score;
    return row;
}

RankedSquad Squad(const std::string& name, int rank, int tier) {
    RankedSquad row;
    row.name = name;
    row.rank = rank;
    row.rankingTier = tier;
    return row;
}

// A missing row becomes "_" instead of being dropped, so a comparison covers the position of each
// row as well as its name.
std::vector<std::string> Names(const std::vector<std::optional<PlayerRank>>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row ? row->Name : "_");
    return names;
}

class WeeklyCompetitionProviders : public EngineTest {
protected:
    // Builds a new provider from the present answers, so a test sets them first. The assignment
    // destroys the former provider together with its rows, so the returned reference is good until
    // the next call. The one answers object fills the member, top and around arguments alike.
    PvpGlobalPlayerRankingProvider& Global() {
        global = std::make_unique<PvpGlobalPlayerRankingProvider>(manager, answers, answers, answers, prizes);
        global->Initialize();
        return *global;
    }

    MultiplayerManager& manager = Spawn<MultiplayerManager>(
        R"({"MultiplayerManager": {"energyItem": "items/PvpEnergy", "levelData": "pvp/ArenaLevel"}})");
    Prizes prizes;
    Answers answers;
    std::unique_ptr<PvpGlobalPlayerRankingProvider> global;
};

TEST_F(WeeklyCompetitionProviders, MissingTopPlacesArePlaceholdersWithThePrizesOfTheFirstThreeTiers) {
    answers.own = Player("me", 30, 4);
    // Only place 1 has an answer. Places 2 and 3 must still yield rows, with an empty name, -1
    // points to go and the prize of their own tier, hence Index 2 for the third row.
    answers.top = {Player("first", 1, 0)};
    const auto& top = Global().GetTopPlayersRankData();
    EXPECT_EQ(top[0].Name, "first");
    EXPECT_EQ(top[1].Name, "");
    EXPECT_EQ(top[1].PointsNextTier, -1);
    ASSERT_TRUE(top[2].Reward);
    EXPECT_EQ(top[2].Reward->Index, 2);
}

TEST_F(WeeklyCompetitionProviders, TheAroundRowsAreThoseOfTheOwnTierOrOfTheLastForAnUnrankedPlayer) {
    // The rows lie in tiers 3, 4, 4 and 5. A row of another tier than the shown one stays in the
    // list as an empty entry, so for tier 4 the result is "_", "b", "me", "_" and keeps its length
    // of four.
    answers.around = {Player("a", 8, 3), Player("b", 11, 4), Player("me", 12, 4), Player("c", 60, 5)};
    struct Case {
        const char* what;
        RankedPlayer own;
        std::vector<std::string> shown;
        int writtenRank;
    };
    // A player in one of the three single places gets an empty list, not four blanks. Tier 99
    // matches no row and so blanks all four, yet its rank 12 is still written, while a player
    // without a score leaves the manager's rank as it was.
    const Case cases[] = {
        {"a group tier shows its own rows", Player("me", 12, 4), {"_", "b", "me", "_"}, 12},
        {"a top tier shows none", Player("me", 2, 1), {}, 2},
        {"no score shows the last tier and writes no rank", Player("me", 0, 5, 0), {"_", "_", "_", "c"}, 77},
        {"a tier past the table gives no prize", Player("me", 12, 99), {"_", "_", "_", "_"}, 12},
    };
    for (const Case& c : cases) {
        // 77 is the rank of no case, so finding it afterwards proves that nothing was written. It
        // has to be set before the provider is built and read, as the rank is written in the
        // course of that.
        manager.SetPlayerRank(77);
        // The member and the around answers tell the same own row.
        answers.own = c.own;
        EXPECT_EQ(Names(Global().GetAroundPlayersRankData()), c.shown) << c.what;
        EXPECT_EQ(manager.PlayerRank(), c.writtenRank) << c.what;
    }
    answers.own = Player("me", 12, 99);
    EXPECT_FALSE(Global().GetPlayerRank().Reward) << "no prize for a tier past the table";
    answers.own.reset();
    EXPECT_EQ(Global().GetPlayerRank().RankPosition, 0) << "no own row is no place";
}

TEST_F(WeeklyCompetitionProviders, ASquadlessPlayerSeesTheLastSquadTierAndAPlacedSquadItsOwn) {
    answers.aroundSquads = {Squad("x", 9, 3), Squad("y", 12, 4), Squad("z", 70, 5)};
    // The player has no squad yet, so the tier shown is the last, 5: z in tier 5 is filled, while
    // y in tier 4 is a blank entry that keeps its position.
    PvpSquadRankingProvider squads(prizes, answers, answers, answers);
    squads.Initialize();
    EXPECT_EQ(squads.GetPlayerSquadRank().Name, "");
    EXPECT_FALSE(squads.GetPlayerSquadRank().Reward);
    ASSERT_EQ(squads.GetAroundSquadsRankData().size(), 3U);
    EXPECT_TRUE(squads.GetAroundSquadsRankData()[2].has_value());
    EXPECT_FALSE(squads.GetAroundSquadsRankData()[1].has_value());
    EXPECT_EQ(squads.GetTopSquadsRankData()[1].RankPosition, 2) << "a placeholder carries its single place";

    answers.ownSquad = Squad("y", 12, 4);
    // The same provider is initialised again and must follow the changed answers: in tier 4 it is
    // now y that shows and z that is blank. Tier 0, further down, belongs to the single places and
    // leaves the list empty.
    squads.Initialize();
    EXPECT_TRUE(squads.GetAroundSquadsRankData()[1].has_value());
    EXPECT_FALSE(squads.GetAroundSquadsRankData()[2].has_value());
    answers.ownSquad = Squad("top", 1, 0);
    squads.Initialize();
    EXPECT_TRUE(squads.GetAroundSquadsRankData().empty());
}

/// Writes down what the presenter asks of a list, as "call(arguments)".
struct RecordingRankingView final : Tracked, IPvpWeeklyCompetitionRankingView {
    void Show() override {}
    void Dismiss() override {}
    void Setup(const ViewDependencies&) override {}
    void OnGlobalTabClick() override { calls.push_back("global tab"); }
    void OnSquadTabClick() override { calls.push_back("squad tab"); }
    void ClearGlobalRank() override { calls.push_back("clear"); }
    void SpawnGlobalTopRank(const std::array<PlayerRank, 3>& rows, int tier, int points) override {
        calls.push_back(Top(rows[0].Name, tier, points));
    }
    void SpawnGlobalGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards, int points) override {
        calls.push_back(Groups(rewards, points));
    }
    void SpawnGlobalAroundRank(const std::vector<std::optional<PlayerRank>>& rows) override {
        calls.push_back("around " + std::to_string(rows.size()));
    }
    void ClearSquadRank() override { calls.push_back("clear"); }
    void SpawnSquadTopRank(const std::array<SquadRank, 3>& rows, int tier, int points) override {
        calls.push_back(Top(rows[0].Name, tier, points));
    }
    void SpawnSquadGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards, int points) override {
        calls.push_back(Groups(rewards, points));
    }
    void SpawnSquadAroundRank(const std::vector<std::optional<SquadRank>>& rows) override {
        calls.push_back("around " + std::to_string(rows.size()));
    }
    bool IsGlobalFilled() const override { return !calls.empty(); }
    bool IsSquadFilled() const override { return !calls.empty(); }

    static std::string Top(const std::string& first, int tier, int points) {
        return "top " + first + " tier " + std::to_string(tier) + " points " + std::to_string(points);
    }
    static std::string Groups(const std::vector<Ref<profilehub::RankingReward>>& rewards, int points) {
        std::string text = "groups";
        // The list of indices shows which tiers a call covered: tiers 0 and 1 with 120 points give
        // "groups 0 1 points 120", and an empty list gives "groups points 0" for 0 points.
        for (const auto& reward : rewards) text += " " + std::to_string(reward->Index);
        return text + " points " + std::to_string(points);
    }

    std::vector<std::string> calls;
};

TEST_F(WeeklyCompetitionProviders, TheRankingPresenterListsTheTopTheGroupsDownToThePlayersTierItsRowsAndTheRest) {
    answers.top = {Player("first", 1, 0)};
    answers.around = {Player("b", 11, 4), Player("me", 12, 4), Player("c", 60, 5)};
    answers.topSquads = {Squad("S1", 1, 0)};
    answers.aroundSquads = {Squad("y", 12, 4), Squad("z", 70, 5)};
    struct Case {
        const char* what;
        RankedPlayer own;
        std::optional<RankedSquad> ownSquad;
        std::vector<std::string> global;
        std::vector<std::string> squads;
    };
    RankedPlayer placed = Player("me", 12, 4);
    placed.pointsForNextTier = 120;
    RankedSquad placedSquad = Squad("y", 12, 4);
    placedSquad.pointsForNextTier = 40;
    // The groups come in two calls, split after the player's tier. Tier 4 sends tiers 0 to 4 with
    // the points to go, then the rows around the player, then tier 5 with 0 points. An unplaced
    // player counts as tier 5 with -1 points, so the first call takes all six tiers and the second
    // gets an empty list. The count after "around" includes blank entries.
    const Case cases[] = {
        {"placed in tier 4 with points to go",
         placed,
         placedSquad,
         {"clear", "top first tier 4 points 120", "groups 0 1 2 3 4 points 120", "around 3", "groups 5 points 0"},
         {"clear", "top S1 tier 4 points 40", "groups 0 1 2 3 4 points 40", "around 2", "groups 5 points 0"}},
        {"unplaced and squadless: every group, then the last tier's rows",
         Player("me", 0, -1, 0),
         std::nullopt,
         {"clear", "top first tier 5 points -1", "groups 0 1 2 3 4 5 points -1", "around 3", "groups points 0"},
         {"clear", "top S1 tier 5 points -1", "groups 0 1 2 3 4 5 points -1", "around 2", "groups points 0"}},
    };
    for (const Case& c : cases) {
        answers.own = c.own;
        answers.ownSquad = c.ownSquad;
        PvpSquadRankingProvider squads(prizes, answers, answers, answers);
        squads.Initialize();
        IPvpGlobalPlayerRankingProvider& global = Global();
        RecordingRankingView view;
        const LeagueSpriteProvider leagues;
        const ClanSpriteProvider clans;
        const RankingSpriteProvider medals;
        const store::UiHardCurrencyMultiplier hardCurrency;
        const DiamondUiMultiplier multiplier(hardCurrency);
        RankingPresenter presenter(view, global, squads, prizes, leagues, clans, medals, multiplier);
        IRankingPresenter& ranking = presenter;
        ranking.FillGlobalRanking();
        EXPECT_EQ(view.calls, c.global) << c.what;
        // Cleared so that the second comparison sees the squad calls alone; IsSquadFilled also
        // reads this list and would otherwise answer true from the global tab's calls.
        view.calls.clear();
        ranking.FillSquadRanking();
        EXPECT_EQ(view.calls, c.squads) << c.what;
    }
}

TEST_F(WeeklyCompetitionProviders, OnlyTheRowJustAboveThePlayersTierTellsThePointsAndSquadRowsArePerPlayer) {
    // This test loads the real view from its resource instead of using the recording one, since
    // which row prints the points is settled in the view: a spawn call gets one number for its
    // whole group of rows.
    const Ref<SceneObject> tab =
        Instantiate(Resources::Load<SceneObject>("pvp/weeklycompetition/PvpWeeklyCompetitionView"));
    ASSERT_TRUE(tab);
    PvpWeeklyCompetitionRankingView& view = *tab->GetComponentInChildren<PvpWeeklyCompetitionRankingView>(true);
    const LeagueSpriteProvider leagues;
    const ClanSpriteProvider clans;
    const LeagueLocalization leagueTexts;
    const RankingSpriteProvider medals;
    const store::UiHardCurrencyMultiplier hardCurrency;
    const DiamondUiMultiplier multiplier(hardCurrency);
    view.Setup({&leagues, &clans, &leagueTexts, &medals, &multiplier});
    // Each row's points line, from the top of the list; "-" for a row whose line is off.
    const auto lines = [](const std::string& list, const Ref<SceneObject>& tabObject) {
        std::vector<std::string> found;
        const Ref<Transform> content = tabObject->GetTransform().Find("Content/Ranking/" + list + "/Content");
        for (const Ref<Transform>& row : content->Children()) {
            // A cleared row is hidden at once and goes at the end of the frame.
            if (!row->GetSceneObject().ActiveSelf()) continue;
            // The points line sits directly under some kinds of row and inside the Reward child of
            // others, so both places are tried. A row must have one of the two, as the result is
            // dereferenced next.
            Ref<Transform> points = row->Find("Points");
            if (!points) points = row->Find("Reward/Points");
            const Ref<Label> label = points->GetSceneObject().GetComponent<Label>();
            found.push_back(points->GetSceneObject().ActiveSelf() ? label->Text() : "-");
        }
        return found;
    };
    const std::vector<Ref<profilehub::RankingReward>>& table = prizes.table;
    const std::string perPlayer = PvpRevampLocalization::PerPlayer();
    const std::string toGo = PvpRevampLocalization::ArenaRankChange(120);

    // A player in tier 4 with 120 points to go: the single places of tiers 0 to 2 have no header, the header of tier 3
    // tells the points, and the headers of tier 4 and of the tiers below do not.
    view.SpawnGlobalGroupsRank({table.begin(), table.begin() + 5}, 120);
    view.SpawnGlobalGroupsRank({table.begin() + 5, table.end()}, 0);
    EXPECT_EQ(lines("Global", tab), (std::vector<std::string>{toGo, "-", "-"}));
    view.SpawnSquadGroupsRank({table.begin(), table.begin() + 5}, 120);
    view.SpawnSquadGroupsRank({table.begin() + 5, table.end()}, 0);
    EXPECT_EQ(lines("Squads", tab), (std::vector<std::string>{perPlayer + "\n" + toGo, perPlayer, perPlayer}));

    // A squad in the third place's tier: the second top place tells the points, the others only that the prize is
    // each member's.
    view.ClearSquadRank();
    // The own tier is 2, so the row just above it is that of tier 1, the second place, and it
    // alone gains the line with 120 points.
    view.SpawnSquadTopRank({SquadRank(table[0]), SquadRank(table[1]), SquadRank(table[2])}, 2, 120);
    EXPECT_EQ(lines("Squads", tab), (std::vector<std::string>{perPlayer, perPlayer + "\n" + toGo, perPlayer}));
    // Unranked (no points to go): no row tells any.
    view.ClearSquadRank();
    view.SpawnSquadTopRank({SquadRank(table[0]), SquadRank(table[1]), SquadRank(table[2])}, 5, -1);
    view.SpawnSquadGroupsRank(table, -1);
    // Six lines: three top places, then the headers of tiers 3, 4 and 5 out of the full table.
    EXPECT_EQ(lines("Squads", tab), std::vector<std::string>(6, perPlayer));
    // The points are an amount like any other on screen: four figures and more are grouped.
    view.ClearGlobalRank();
    view.SpawnGlobalGroupsRank({table.begin(), table.begin() + 5}, 1250);
    // Spelled out, unlike toGo, so that the grouping comma and the colour tag are themselves
    // checked; tier 3 heads the list because the single places have no header.
    EXPECT_EQ(lines("Global", tab).front(), "<color=e86d1e>1,250</color> points to the next prize");
}

/// The region's answers, apart from the global ones.
struct LocalAnswers final : ILocalTopPlayersAsyncData, ILocalMemberPlayerAsyncData {
    // A separate object is needed here: the local and global interfaces have the same function
    // signatures, so a single object would have to give one answer for both.
    const RankedPlayer* CurrentPlayer() const override { return own ? &*own : nullptr; }
    const std::vector<RankedPlayer>& TopPlayers() const override { return top; }

    std::optional<RankedPlayer> own;
    std::vector<RankedPlayer> top;
};

TEST_F(WeeklyCompetitionProviders, ThePlainRankingsKeepEveryRowInTheServersOrderWithoutPrizesAndAreBuiltAnew) {
    LocalAnswers local;
    answers.own = Player("me", 7, 3);
    answers.top = {Player("a", 1, 0), Player("b", 2, 1), Player("c", 3, 2), Player("d", 4, 3), Player("e", 5, 3)};
    local.top = {Player("x", 1, 0), Player("me", 2, 1)};
    local.own = Player("me", 2, 1);
    answers.topSquads = {Squad("S1", 1, 0), Squad("S2", 2, 1), Squad("S3", 3, 2), Squad("S4", 4, 3)};
    // The arguments run as global, local and squad sources, two of each. The player is 7th
    // globally and 2nd locally, so mixing up the pairs would show in the checks below.
    TopRankingsProvider rankings(answers, answers, local, local, answers, answers);
    ITopRankingsProvider& plain = rankings;
    plain.Initialize();

    std::vector<std::string> names;
    for (const PlayerRank& row : plain.GetGlobalTopPlayersRankData()) {
        names.push_back(row.Name);
        EXPECT_FALSE(row.Reward) << row.Name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "no limit of three";
    EXPECT_EQ(plain.GetGlobalPlayerRank().RankPosition, 7);
    EXPECT_FALSE(plain.GetGlobalPlayerRank().Reward);
    ASSERT_EQ(plain.GetLocalTopPlayersRankData().size(), 2U);
    EXPECT_EQ(plain.GetLocalPlayerRank().RankPosition, 2);
    ASSERT_EQ(plain.GetTopSquadsRankData().size(), 4U);
    EXPECT_EQ(plain.GetTopSquadsRankData()[3].Name, "S4");
    EXPECT_FALSE(plain.GetTopSquadsRankData()[0].Reward);
    EXPECT_EQ(plain.GetPlayerSquadRank().Name, "") << "a squadless player's own squad row is empty";
    EXPECT_EQ(plain.GetPlayerSquadRank().RankPosition, 0);

    // The next batch replaces everything, including a row that is gone.
    answers.top = {Player("z", 1, 0)};
    answers.own.reset();
    answers.ownSquad = Squad("Mine", 9, 4);
    plain.Initialize();
    ASSERT_EQ(plain.GetGlobalTopPlayersRankData().size(), 1U);
    EXPECT_EQ(plain.GetGlobalPlayerRank().Name, "");
    EXPECT_EQ(plain.GetGlobalPlayerRank().RankPosition, 0);
    EXPECT_EQ(plain.GetPlayerSquadRank().Name, "Mine");
    EXPECT_EQ(plain.GetPlayerSquadRank().RankPosition, 9);
}

TEST(WeeklyCompetitionRows, EmblemsAndCountriesThatNameNothingReadAsNone) {
    RankedPlayer row = Player("n", 4, 3);
    // A name that matches no emblem must give None and not fail; the check with Emblem7 at the end
    // shows that None is not simply the answer to everything.
    row.clanEmblem = "NoSuchEmblem";
    row.countryCode = "";
    const PlayerRank rank = PlayerRank(row, nullptr);
    EXPECT_EQ(rank.ClanEmblem, clans::ClanEmblem::None);
    EXPECT_TRUE(!rank.CountryFlag || rank.CountryFlag->Code().empty()) << "the default flag";
    row.clanEmblem = "Emblem7";
    EXPECT_EQ(PlayerRank(row, nullptr).ClanEmblem, clans::ClanEmblem::Emblem7);
}

/// Keeps each request's callback for the test to answer.
struct HeldRankings final : leaderboards::IPlayerRankingHandler {
    struct Players final : leaderboards::IGetPlayersResponse, leaderboards::IGetPlayerMemberResponse {
        bool Success() const override { return success; }
        const std::vector<RankedPlayer>& RankedPlayers() const override { return rows; }
        const RankedPlayer* CurrentPlayer() const override { return own ? &*own : nullptr; }
        bool success = true;
        std::vector<RankedPlayer> rows;
        std::optional<RankedPlayer> own;
    };

    void GetGlobalTop(leaderboards::RankingKind kind, Callback<leaderboards::IGetPlayersResponse> callback) override {
        kinds.push_back(kind);
        // Callbacks are kept in the order of the requests, so top[0] answers the first and
        // top.size() tells how many went out. Nothing is answered until the test calls one.
        top.push_back(std::move(callback));
    }
    void GetGlobalAround(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetGlobalMember(leaderboards::RankingKind, Callback<leaderboards::IGetPlayerMemberResponse>) override {}
    void GetLocalTop(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetLocalAround(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetLocalMember(leaderboards::RankingKind, Callback<leaderboards::IGetPlayerMemberResponse>) override {}
    void GetSquadsTop(leaderboards::RankingKind, Callback<leaderboards::IGetSquadsTopResponse>) override {}
    void GetSquadsAround(leaderboards::RankingKind, Callback<leaderboards::IGetSquadsAroundResponse>) override {}
    void GetSquadMember(leaderboards::RankingKind, Callback<leaderboards::IGetSquadMemberResponse>) override {}
    void SyncPlayer(leaderboards::RankingKind, Callback<leaderboards::ISyncPlayerResponse>) override {}

    std::vector<Callback<leaderboards::IGetPlayersResponse>> top;
    std::vector<leaderboards::RankingKind> kinds;
};

TEST(WeeklyCompetitionFetchers, OneRequestAtATimeAFailureKeepsTheLastGoodRowsAndDisposeSilencesThem) {
    HeldRankings rankings;
    MultiplayerClient client;
    client.SetPlayerRankingHandler(&rankings);
    GlobalTopPlayersDataFetcher fetcher(client);
    int succeeded = 0;
    int failed = 0;
    fetcher.FetchSucceeded.Subscribe([&] { ++succeeded; });
    fetcher.FetchFailed.Subscribe([&] { ++failed; });
    fetcher.Fetch();
    fetcher.Fetch();
    ASSERT_EQ(rankings.top.size(), 1U) << "a second fetch while one is out sends nothing";
    EXPECT_EQ(rankings.kinds[0], leaderboards::RankingKind::PvP) << "the PvP client asks for the arena's ranking";
    HeldRankings::Players answer;
    answer.rows = {Player("first", 1, 0)};
    rankings.top[0](answer);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(fetcher.IsDataFetched());

    fetcher.Fetch();
    // The refusal carries an empty row list. Copying it before looking at Success would wipe
    // "first", which is what the row check below would notice.
    HeldRankings::Players refused;
    refused.success = false;
    rankings.top[1](refused);
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(fetcher.TopPlayers().size(), 1U);
    EXPECT_EQ(fetcher.TopPlayers()[0].name, "first");
    EXPECT_TRUE(fetcher.IsDataFetched());

    fetcher.Fetch();
    // Dispose comes while the third request is out. It silences the listeners but does not cancel
    // the callback, which still writes to the fetcher, so the fetcher has to be alive when a late
    // answer arrives.
    fetcher.Dispose();
    answer.rows.clear();
    rankings.top[2](answer);
    EXPECT_EQ(succeeded, 1) << "nobody hears an answer after Dispose";
    EXPECT_TRUE(fetcher.TopPlayers().empty()) << "though it still updates the rows";
}

TEST(WeeklyCompetitionFetchers, BeforeTheMetagameGivesItsHandlerTheClientAnswersEachCallAtOnceAsAFailure) {
    MultiplayerClient client;
    // The client has no ranking handler here. The failure arrives within Fetch itself, and it must
    // also end the pending state, or the second call would send nothing and the count would stay
    // at 1.
    GlobalTopPlayersDataFetcher fetcher(client);
    int failed = 0;
    fetcher.FetchFailed.Subscribe([&] { ++failed; });
    fetcher.Fetch();
    EXPECT_EQ(failed, 1);
    fetcher.Fetch();
    EXPECT_EQ(failed, 2) << "the answer has come, so a later fetch asks again";
    // Both start empty, so the comparisons below fail as well if the callback is not run before
    // SyncPlayer returns.
    std::optional<metagame::ServerResponseMsg> synced;
    std::optional<int> rank;
    client.SyncPlayer([&](const leaderboards::ISyncPlayerResponse& answer) {
        synced = answer.ServerMsg();
        rank = answer.Rank();
    });
    EXPECT_EQ(synced, metagame::ServerResponseMsg::GENERIC_ERROR);
    EXPECT_EQ(rank, -1);
}

/// A weekly competition's prize as the data service hands it out, set by the test.
struct HeldPrize final : IWeeklyCompetitionPrizeAsyncData {
    void Fetch() override {}
    void Dispose() override {}
    // Always reports fetched, so a test expresses the absence of a prize by leaving the optional
    // empty.
    bool IsDataFetched() const override { return true; }
    std::string GetError() const override { return {}; }
    const std::optional<metagame::TournamentRewardResource>& GetTournamentRewardResource() const override {
        return prize;
    }
    bool HasAlreadyCollectedTheFetchedPrize() const override { return collected; }
    void SetPrizeAsCollected() override { collected = true; }

    std::optional<metagame::TournamentRewardResource> prize;
    bool collected = false;
};

// The two tables differ in length, three rows and two, so a clamped tier tells which one was used:
// 99 ends at row 2 for a player and at row 1 for a squad.
class WeeklyCompetitionPrize : public EngineTest {
protected:
    /// Three tiers for the players, two for the squads.
    MultiplayerManager& manager = Spawn<MultiplayerManager>(R"({
        "MultiplayerManager": {"energyItem": "items/PvpEnergy", "levelData": "pvp/ArenaLevel"},
        "MultiplayerRewardRepository": {
            "_rewards": [{"type": "PvpReward", "_rankRange": [1], "_currency": {"hardCurrency": 300}},
                         {"type": "PvpReward", "_rankRange": [2], "_currency": {"hardCurrency": 200}},
                         {"type": "PvpReward", "_rankRange": [3, 10], "_currency": {"hardCurrency": 100}}],
            "clanRewards": [{"type": "PvpReward", "_rankRange": [1], "_currency": {"hardCurrency": 90}},
                            {"type": "PvpReward", "_rankRange": [2, 10], "_currency": {"hardCurrency": 40}}]}})");
};

TEST_F(WeeklyCompetitionPrize, APrizeIsTheRowOfItsTierClampedIntoItsTableWithThePlaceAndIsOfferedOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
        int index;
        bool clan;
        /// The row given, or -1 for no prize.
        int row;
    };
    // An empty id means no prize even with a valid tier, as the second case has index 1. Index -3
    // is raised to row 0.
    const std::vector<Case> cases = {
        // No prize to offer.
        {"nothing fetched", std::nullopt, 0, false, -1},
        {"an empty id", "", 1, false, -1},
        // The row of the prize's tier, a tier outside the table taking its nearest end.
        {"the second tier", "p-1", 1, false, 1},
        {"a tier below the table", "p-2", -3, false, 0},
        {"a tier past the table", "p-3", 99, false, 2},
        {"the squads' table", "c-1", 99, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game: the manager keeps no prize of the case before.
        manager.Load(core::SaveObject{}, {});
        HeldPrize held;
        if (c.id) held.prize = metagame::TournamentRewardResource{.Id = *c.id, .Index = c.index, .Position = 7};
        WeeklyCompetitionPrizeProvider provider(manager, held, c.clan);
        WeeklyCompetitionPrizeAvailabilityChecker checker(provider);
        Ref<profilehub::RankingReward> found;
        bool none = false;
        // Both callbacks are set before the check, which calls one of them before it returns: a
        // prize leaves found set, and no prize raises none.
        checker.HasPrizeToCollect = [&](const Ref<profilehub::RankingReward>& reward) { found = reward; };
        checker.NoPrizesToCollect = [&] { none = true; };
        checker.CheckPrizeAvailability();
        if (c.row < 0) {
            EXPECT_TRUE(none);
            EXPECT_FALSE(held.collected);
            continue;
        }
        const auto& table = c.clan ? manager.RewardRepository().ClanRewards() : manager.RewardRepository().Rewards();
        ASSERT_TRUE(found);
        // Pointers are compared: the prize is the table's row itself, not a copy, so the place 7
        // is written onto that shared row.
        EXPECT_EQ(found.Get(), table[static_cast<std::size_t>(c.row)].Get());
        EXPECT_EQ(found->Position, 7);
        EXPECT_TRUE(held.collected);
        if (c.clan) {
            EXPECT_FALSE(provider.HasReward()) << "a prize is offered once";
        } else {
            // The player's own is handed to the manager, which offers it until it is collected.
            EXPECT_TRUE(provider.HasReward());
            EXPECT_EQ(manager.CurrentReward().Get(), found.Get());
        }
    }
}

TEST_F(WeeklyCompetitionPrize, ThePlayersOwnPrizeOnceHandedOutWaitsWithTheManagerOverASave) {
    HeldPrize held;
    held.prize = metagame::TournamentRewardResource{.Id = "arena-3", .Index = 1, .Position = 12, .TournamentId = "w3"};
    // The provider is a temporary and is gone after this statement, so what the next check finds
    // has been kept by the manager.
    WeeklyCompetitionPrizeProvider(manager, held, false).GetCollectedRankingReward();
    const Ref<profilehub::RankingReward> second = manager.RewardRepository().Rewards()[1];
    ASSERT_EQ(manager.CurrentReward().Get(), second.Get());

    // The game closes before the collect is pressed; the next one reads the prize back from the save.
    const core::SaveValue saved = manager.Save({});
    // Loading an empty save takes the part of a new game and clears the kept prize; saved was
    // taken before that and still holds it.
    manager.Load(core::SaveObject{}, {});
    EXPECT_FALSE(manager.CurrentReward());
    // The row object outlives the load and would still carry its 12, so it is zeroed: the 12 read
    // further down can then only come from the save.
    second->Position = 0;
    manager.Load(saved, {});
    ASSERT_TRUE(manager.PendingReward());
    EXPECT_EQ(manager.PendingReward()->Id, "arena-3");
    EXPECT_EQ(manager.PendingReward()->TournamentId, "w3");
    EXPECT_EQ(manager.CurrentReward().Get(), second.Get());
    EXPECT_EQ(manager.CurrentReward()->Position, 12);

    // The server hands nothing out again, yet the prize is still offered, and not replaced by a later answer.
    HeldPrize nothing;
    WeeklyCompetitionPrizeProvider provider(manager, nothing, false);
    EXPECT_TRUE(provider.HasReward());
    EXPECT_EQ(provider.GetCollectedRankingReward().Get(), second.Get());
    bool answered = false;
    // The flag turns true only for a success that is not still processing, and it is read right
    // after the call, so the answer has to come at once.
    manager.SyncCurrentPrize([&](bool success, bool processing) { answered = success && !processing; }, "arena");
    EXPECT_TRUE(answered) << "a kept prize is answered at once";
    EXPECT_EQ(manager.CurrentReward().Get(), second.Get());
}

TEST_F(WeeklyCompetitionPrize, ATierBelowTheTablesHasNoPrizeAndOnePastThemTakesTheirLastRow) {
    // This provider treats the low end differently from the collect path above: tier -1 gives
    // null, where a collected prize with index -3 takes row 0.
    const PvPPrizeProvider prizes(manager.RewardRepository());
    const auto& players = manager.RewardRepository().Rewards();
    const auto& squads = manager.RewardRepository().ClanRewards();
    struct Case {
        int tier;
        const profilehub::RankingReward* player;
        const profilehub::RankingReward* squad;
    };
    // Tier 2 still has a row of its own among the three for players, while the squads' two rows
    // end at tier 1, so it already takes their last one.
    for (const Case& c : {Case{-1, nullptr, nullptr}, Case{0, players[0].Get(), squads[0].Get()},
                          Case{1, players[1].Get(), squads[1].Get()}, Case{2, players[2].Get(), squads[1].Get()},
                          Case{99, players[2].Get(), squads[1].Get()}}) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(prizes.GetPlayerReward(c.tier).Get(), c.player);
        EXPECT_EQ(prizes.GetSquadReward(c.tier).Get(), c.squad);
    }
}

}  // namespace
}  // namespace karvex::pvp
