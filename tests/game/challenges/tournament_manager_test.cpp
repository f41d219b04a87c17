/*
 * Checks the tournament's rules against a real game and a test server: which week is running, how
 * points are reported, how prizes are fetched and collected, and what the save and the
 * configuration change. The online tests bring up a connected player, wait for the configuration,
 * then act through the manager and compare its state with the server's world. Others start the app
 * offline and feed the manager hand-made saves, rankings or settings. Time is moved by advancing
 * the game's clock, and in some tests the server's by the same amount. Answers come through
 * callbacks into optionals, so that no answer yet can be told from a refusal.
 */
#include <optional>

#include "backend/backend.h"
#include "engine/scene/time.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/challenges/tournament/tournament_client.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_client.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::challenges {
namespace {

/// A connected veteran whose first spec op is won, which opens the tournament.
constexpr Progress Unlocked{.primaryMissions = 5, .specOpsMissions = 1};

// Shared set-up for the tests below. It does not create the app by itself: each test calls Open(),
// or CreateApp() when it needs to stay offline or to control the start.
class Tournament : public GameTest {
protected:
    // The status check comes last because the week can be worked out only once the configuration
    // has arrived with the week's length.
    void Open() {
        CreateApp();
        SkipTo(Unlocked);
        Connect();
        ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 10));
        Manager().CheckTournamentStatus();
    }

    static TournamentManager& Manager() { return App::TournamentManager(); }

    /// Reports a level of so many points and waits for the answer.
    std::optional<metagame::LevelRewards> Report(int points) {
        // Both values are set, as the manager keeps them apart: the unsynced points count towards
        // the player's score, and a failed report puts the last earned points back to 0.
        Manager().SetUnsyncedEarnedPoints(points);
        Manager().SetLastEarnedPoints(points);
        // Stays empty until the callback runs, which is what the wait below looks for; false would
        // mean an answer that refused the report.
        std::optional<bool> success;
        metagame::LevelRewards rewards;
        Manager().ReportLevelResult(2, 5, true, "Goshawk", [&](bool ok, const metagame::LevelRewards& granted) {
            success = ok;
            rewards = granted;
        });
        // EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT cannot be used in a function that
        // returns a value. A timeout then ends in nullopt, just as a refusal does.
        EXPECT_TRUE(Game().RunUntil([&] { return success.has_value(); }, 5));
        if (!success.value_or(false)) return std::nullopt;
        return rewards;
    }

    // Reads the score of the first player in the server's world. A player without an entry in the
    // "tournament" ranking counts as 0.
    std::int64_t ServerScore() {
        std::int64_t score = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            score = world.rankings.Score(world.players.begin()->first, "tournament").value_or(0);
        });
        return score;
    }
};

TEST_F(Tournament, PeriodsAreWeeksFromTheFirstMondayAndAMoveClearsTheWeeksScoreOnce) {
    Open();
    struct Case {
        const char* at;
        int id;
    };
    // Week 0 starts on Monday 2016-05-23 and lasts through the last second of Sunday the 29th. A
    // date before it also gives 0, not a negative week. 2026-12-18 lies 3861 days after the start,
    // and 3861 / 7 rounds down to 551.
    for (const Case& c :
         {Case{"2016-05-23T00:00:00Z", 0}, Case{"2016-05-29T23:59:59Z", 0}, Case{"2016-05-30T00:00:00Z", 1},
          Case{"2016-05-20T00:00:00Z", 0}, Case{"2026-12-18T12:00:00Z", 551}}) {
        EXPECT_EQ(Manager().IdForTime(DateTime::Parse(c.at)), c.id) << c.at;
    }
    const int id = Manager().IdForTime(core::TrustedClock::UtcNow());
    EXPECT_EQ(Manager().TournamentId(), id);
    // Now plus the time left is the week's end, so taking away its start must give exactly seven
    // days.
    EXPECT_EQ(core::TrustedClock::UtcNow() + Manager().TournamentTimeLeft() - Manager().TournamentStartDate(),
              TimeSpan::FromDays(7));

    // Gives the old week a score, unsynced points and one run, so that the resets below have
    // something to clear.
    Manager().SetPlayerScore(900);
    Manager().SetUnsyncedEarnedPoints(50);
    Manager().IncrementPlayCount();
    int changes = 0;
    Manager().OnTournamentChanged.Subscribe([&changes] { ++changes; });
    const TimeSpan left = Manager().TournamentTimeLeft();
    // Five seconds past the end, which leaves the clock inside the very next week.
    Game().Clock().Advance(left.TotalSeconds() + 5);
    // The order of these checks matters. The first reading still belongs to the ended week, so it
    // is zero or less, and it makes the manager move on. The next reading is already the new
    // week's, and it must not announce a second change.
    EXPECT_LE(Manager().TournamentTimeLeft(), TimeSpan::Zero());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Manager().TournamentId(), id + 1);
    EXPECT_GT(Manager().TournamentTimeLeft(), TimeSpan::Zero());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Manager().PlayerScore(), 0) << "the unsynced points of the old week are gone too";
    EXPECT_EQ(Manager().PlayCount(), 0);
    // The total survives the move while the week's own count goes back to 0.
    EXPECT_EQ(Manager().TotalPlayCount(), 1);
    EXPECT_EQ(Manager().LastGivenPrizeIndex(), -1);
}

// A week's levels draw their missions from the count of every tournament run, not from their own wins: one run, on
// whichever level, moves each of them on to the next seed, and a win adds nothing of its own.
TEST_F(Tournament, EachRunMovesEveryLevelOfTheWeekOnToItsNextSeed) {
    Open();
    const Ref<TournamentWeekData> week = Manager().CurrentWeekData();
    ASSERT_TRUE(week);
    // A reference into the week's data, so the week has to be kept alive by its Ref for the rest
    // of the test.
    const std::vector<Ref<TournamentRepetitionLevelData>>& levels = week->Levels();
    ASSERT_GE(levels.size(), 2U);
    std::vector<int> seeds;
    for (const Ref<TournamentRepetitionLevelData>& level : levels) seeds.push_back(level->RepetitionSeed());
    // The seeds are compared with this count and not with a fixed number, so the test holds
    // whatever the total was at the start.
    const int runs = Manager().TotalPlayCount();

    // The win comes before the run is counted. If it moved the seed by itself, the first level
    // would end at +2 while the others stood at +1.
    levels[0]->Start();
    levels[0]->Win();
    Manager().IncrementPlayCount();
    ASSERT_EQ(Manager().TotalPlayCount(), runs + 1);
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->RepetitionSeed(), seeds[i] + 1) << i;
    // The week's first level is authored with the seed 9001.
    EXPECT_EQ(levels[0]->RepetitionSeed(), 9001 + runs + 1);
}

TEST_F(Tournament, AConfigurationThatComesAfterTheClockStillMovesToTheRunningWeekBeforeTheFirstReport) {
    // Nothing asks for the time left here: the week is taken up as soon as both the clock and its length are there,
    // so that the first report of the week keeps its points rather than lose them to a late move.
    CreateApp();
    // The steps of Open() are repeated without its call to CheckTournamentStatus, since the test
    // needs the manager to move to the week unprompted.
    SkipTo(Unlocked);
    Connect();
    ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 10));
    const int id = Manager().IdForTime(core::TrustedClock::UtcNow());
    ASSERT_TRUE(Game().RunUntil([&] { return Manager().TournamentId() == id; }, 5)) << Manager().TournamentId();
    // Had the move come after this report, clearing the week's score would have wiped the 400
    // points.
    ASSERT_TRUE(Report(400));
    EXPECT_EQ(Manager().PlayerScore(), 400);
    EXPECT_EQ(ServerScore(), 400) << "the level's points reached the server";
}

TEST_F(Tournament, AGameResumedAfterTheWeeksEndMovesToTheNewWeekWithoutARelaunch) {
    Open();
    // Leaves a score in the old week, so that the 0 checked after the resume proves a reset.
    ASSERT_TRUE(Report(400));
    const int id = Manager().TournamentId();
    int changes = 0;
    Manager().OnTournamentChanged.Subscribe([&changes] { ++changes; });
    // Closed for eight days, past the week's end, then brought back.
    const double away = Manager().TournamentTimeLeft().TotalSeconds() + 24 * 3600;
    // The time passes between pause and resume, so the manager can notice the new week only on
    // coming back. The jump ends one day after the week's end, which is why the expected week is
    // id + 1 and not a later one.
    Game().Pause();
    // The server's clock is moved by the same amount as the game's, so the two still agree when
    // the game returns.
    Game().Server().WithWorld(
        [&](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromSeconds(away); });
    Game().Clock().Advance(away);
    Game().Resume();
    // The clock stays validated and nothing asks for the time left or reports: coming back moves the week on.
    ASSERT_TRUE(Game().RunUntil([&] { return Manager().TournamentId() == id + 1; }, 5));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Manager().PlayerScore(), 0) << "last week's points are gone";
    EXPECT_GT(Manager().TournamentTimeLeft(), TimeSpan::Zero());
}

TEST_F(Tournament, AReportedLevelIsConfirmedWithItsNewMilestonesOnlyOnceAndAFailedOneLosesItsPoints) {
    Open();
    // The score goes from 0 to 400 and passes the first milestone at 300, which has index 0. The
    // later reports build on this score, so their order matters.
    std::optional<metagame::LevelRewards> first = Report(400);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rewardsCount, 1) << "the milestone of 300";
    EXPECT_EQ(first->lastRewardIndex, 0);
    EXPECT_EQ(first->rewards.gold, 500);
    EXPECT_EQ(first->rewards.zivazAruEnergy, 1);
    EXPECT_EQ(Manager().PlayerScore(), 400);
    EXPECT_EQ(Manager().UnsyncedEarnedPoints(), 0);
    EXPECT_EQ(ServerScore(), 400);

    // From 400 to 500 no milestone is passed, and the one at 300 is not granted again.
    std::optional<metagame::LevelRewards> second = Report(100);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rewardsCount, 0);
    EXPECT_EQ(Manager().PlayerScore(), 500);

    // From 500 to 2600 the score passes 1000 and 2500 in one report. Their gold is added up, 1200
    // + 2500 = 3700, and the last index is that of the higher one.
    std::optional<metagame::LevelRewards> big = Report(2100);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->rewardsCount, 2) << "1000 and 2500 at once";
    EXPECT_EQ(big->lastRewardIndex, 2);
    EXPECT_EQ(big->rewards.gold, 1200 + 2500);

    // Refuses a single report. Its 700 points are dropped on both sides, so the score stays at
    // 2600 instead of reaching 3300.
    Game().Server().Script("metagame.zivazAruHandler.reportLevelResult", backend::Reply::Refuse("KVX-500").Times(1));
    EXPECT_FALSE(Report(700));
    EXPECT_EQ(Manager().PlayerScore(), 2600) << "the failed level's points are dropped";
    EXPECT_EQ(Manager().LastEarnedPoints(), 0);
    EXPECT_EQ(ServerScore(), 2600);
}

TEST_F(Tournament, AnEndedWeeksPrizeIsFetchedOnceAndCollectedIntoTheProfile) {
    Open();
    ASSERT_TRUE(Report(400));
    std::optional<bool> synced;
    // Asked while the week is still running: the answer arrives but must leave no prize pending.
    Manager().SyncCurrentPrize([&](bool success, bool) { synced = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 5));
    EXPECT_FALSE(Manager().PendingReward()) << "the week has not ended";

    Game().Clock().Advance(Manager().TournamentTimeLeft().TotalSeconds() + 60);
    Manager().CheckTournamentStatus();
    // Emptied before it is used again, or the wait below would be satisfied by the earlier answer.
    synced.reset();
    Manager().SyncCurrentPrize([&](bool success, bool) { synced = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 5));
    ASSERT_TRUE(Manager().PendingReward());
    // Position counts from 1 while the reward's index counts from 0, so first place goes with
    // index 0.
    EXPECT_EQ(Manager().PendingReward()->Position, 1) << "alone in a world without population";
    ASSERT_TRUE(Manager().CurrentReward());
    EXPECT_EQ(Manager().CurrentReward()->Index, 0);

    const std::int64_t gold = App::User().SoftCurrency();
    std::optional<bool> collected;
    Manager().CollectCurrentPrize([&](bool success) { collected = success; });
    // No wait is needed here: the callback has already run by the time CollectCurrentPrize
    // returns.
    ASSERT_TRUE(collected.value_or(false));
    EXPECT_EQ(App::User().SoftCurrency(), gold + 60000);
    EXPECT_FALSE(Manager().PendingReward());

    synced.reset();
    // Asking again after collecting must succeed and still bring nothing, which tells a prize
    // already handed out from a failed request.
    Manager().SyncCurrentPrize([&](bool success, bool) { synced = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 5));
    EXPECT_TRUE(*synced);
    EXPECT_FALSE(Manager().PendingReward()) << "handed out once";
}

// The server puts a prize into the player's balances when it hands it out. A launch in between rebuilds the profile
// from those balances: collecting afterwards must not give the gems or the weapon a second time, and the coins, which
// the game keeps as its own, still come once.
TEST_F(Tournament, APrizeHandedOutBeforeARelaunchIsCollectedOnce) {
    Open();
    ASSERT_TRUE(Report(400));
    const double pastTheEnd = Manager().TournamentTimeLeft().TotalSeconds() + 60;
    // Moves the server past the week's end together with the game, so that both see the week as
    // over when the prize is asked for.
    Game().Server().WithWorld(
        [&](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromSeconds(pastTheEnd); });
    Game().Clock().Advance(pastTheEnd);
    Manager().CheckTournamentStatus();
    std::optional<bool> synced;
    Manager().SyncCurrentPrize([&](bool success, bool) { synced = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 5));
    ASSERT_TRUE(Manager().PendingReward());
    const auto serverGems = [this] {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    };
    // Read after the sync, so the prize's gems are already part of it.
    const int heldGems = serverGems();

    // The prize has been fetched but not collected at this point, which is the state the save has
    // to carry over.
    Relaunch();
    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().HardCurrency() == heldGems; }, 20))
        << "the rebuilt profile holds the prize's gems";
    ASSERT_TRUE(Manager().PendingReward()) << "kept in the save";
    ASSERT_TRUE(Manager().CurrentReward());
    const Ref<weapons::WeaponData> condor = Manager().CurrentReward()->Weapon();
    ASSERT_TRUE(condor);
    // The weapon is there before collecting; a second grant would show as an amount of 2 at the
    // end.
    ASSERT_EQ(condor->Amount(), 1) << "the server's weapons hold it";
    const std::int64_t gold = App::User().SoftCurrency();

    std::optional<bool> collected;
    Manager().CollectCurrentPrize([&](bool success) { collected = success; });
    ASSERT_TRUE(collected.value_or(false));
    // Collecting leaves the gems equal to the server's balance, and the coins rise by the prize's
    // 60000.
    EXPECT_EQ(App::User().HardCurrency(), heldGems);
    EXPECT_EQ(App::User().HardCurrency(), serverGems());
    EXPECT_EQ(App::User().SoftCurrency(), gold + 60000);
    EXPECT_EQ(condor->Amount(), 1);
    EXPECT_FALSE(Manager().PendingReward());
}

TEST_F(Tournament, TheSaveKeepsTheWeekAndReadsTheOlderLayout) {
    CreateApp({.offline = true});
    TournamentManager& manager = Manager();
    // The week's values are nested under ScorePerWeek and the key "0", although the saved
    // tournament id is 551.
    core::SaveObject week;
    week.Set("Score", 300).Set("UnsyncedEarnedPoints", 20).Set("ScoreIndex", 7).Set("LastGivenPrizeIndex", 1);
    core::SaveObject weeks;
    weeks.Set("0", week);
    core::SaveObject section;
    section.Set("ScorePerWeek", weeks).Set("TotalPlayCount", 12).Set("PlayCount", 3).Set("LastTournamentIdInt", 551);
    manager.Load(section, {});
    // The score read back is the stored 300 plus the 20 unsynced points. The score index comes out
    // one higher than it was saved, 7 becoming 8.
    EXPECT_EQ(manager.PlayerScore(), 320);
    EXPECT_EQ(manager.PlayerScoreIndex(), 8);
    EXPECT_EQ(manager.TotalPlayCount(), 12);
    EXPECT_EQ(manager.TournamentId(), 551);
    // A trip through Save and Load raises the index once more, to 9, while the last given prize is
    // kept as it was.
    manager.Load(manager.Save({}), {});
    EXPECT_EQ(manager.PlayerScoreIndex(), 9);
    EXPECT_EQ(manager.LastGivenPrizeIndex(), 1);

    // The older layout holds the score under Player and the prize index at the top of the section.
    // Here 1200 replaces the week's 300, and the 20 unsynced points make it 1220.
    core::SaveObject player;
    player.Set("Score", 1200);
    core::SaveObject old = section;
    old.Set("Player", player).Set("LastGivenPrizeIndex", 2);
    manager.Load(old, {});
    EXPECT_EQ(manager.PlayerScore(), 1220) << "the older keys win, and the unsynced points stay";
    EXPECT_EQ(manager.LastGivenPrizeIndex(), 2);

    // A value that is not an object must leave the loaded score alone rather than reset it.
    manager.Load(core::SaveValue("not a section"), {});
    EXPECT_EQ(manager.PlayerScore(), 1220);
}

TEST_F(Tournament, ThePositionIsTheFirstCachedPlaceThePlayerHasPassedAndTheEnergyStaysInItsRange) {
    CreateApp({.offline = true});
    TournamentManager& manager = Manager();
    manager.Player().Rank = 120;
    // The empty entry in the middle stands for a place that is not cached, and the search has to
    // step over it.
    manager.SetCachedRankDatas(
        {TournamentRankData("Alice", 3, 5000, {}), std::nullopt, TournamentRankData("Bruno", 50, 800, {})});
    struct Case {
        int score;
        int position;
    };
    // 900 points are short of Alice's 5000 but above Bruno's 800, so the position is 50. 6000
    // passes Alice first and gives 3. 700 passes nobody and falls back to the player's own rank,
    // 120.
    for (const Case& c : {Case{900, 50}, Case{6000, 3}, Case{700, 120}}) {
        manager.SetPlayerScore(c.score);
        EXPECT_EQ(manager.PlayerPosition(), c.position) << c.score;
    }
    // With no cached place passed, a negative rank is shown as 0.
    manager.Player().Rank = -4;
    manager.SetPlayerScore(0);
    EXPECT_EQ(manager.PlayerPosition(), 0);

    // Energy is held between 0 and the maximum of 5 on both sides: -5 becomes 0 and 99 becomes 5.
    manager.SetEnergy(-5);
    EXPECT_EQ(manager.Energy(), 0);
    manager.SetEnergy(99);
    EXPECT_EQ(manager.Energy(), manager.MaxEnergy());
    EXPECT_EQ(manager.MaxEnergy(), 5);
}

// The game's client is handed its handlers by the metagame's set-up: the prizes and the rankings are the ones PvP asks
// too, and the zivaz-aru handler is its own.
TEST_F(Tournament, ItsClientIsHandedTheMetagamesPrizeRankingAndZivazAruHandlers) {
    Open();
    auto* client = dynamic_cast<TournamentClient*>(&Manager().Client());
    ASSERT_TRUE(client);
    const pvp::MultiplayerClient& pvp = App::PvpManager().Client();
    // Checked for null before the comparison, because two missing handlers would compare equal as
    // well.
    ASSERT_TRUE(client->PrizeHandler());
    EXPECT_EQ(client->PrizeHandler(), pvp.PrizeHandler());
    ASSERT_TRUE(client->PlayerRankingHandler());
    EXPECT_EQ(client->PlayerRankingHandler(), pvp.PlayerRankingHandler());
    EXPECT_TRUE(client->ZivazAruHandler());
}

TEST_F(Tournament, WithoutItsSectionTheTournamentIsOffAndComputesNoDates) {
    CreateApp({.offline = true});
    EXPECT_FALSE(TournamentConfig::Get().Enabled);
    EXPECT_EQ(TournamentConfig::Get().TournamentDuration, 0);
    TournamentManager& manager = Manager();
    // With the tournament off, the check must leave the id at 0 rather than work out a week from a
    // length of 0.
    manager.CheckTournamentStatus();
    EXPECT_EQ(manager.TournamentId(), 0);
    EXPECT_TRUE(manager.Notifications().empty());
    EXPECT_FALSE(manager.CanShow());
    std::optional<bool> started;
    manager.StartLevel([&](bool success) { started = success; });
    // An empty optional is not equal to false, so this also proves that the callback was called,
    // and before StartLevel returned.
    EXPECT_EQ(started, false);
}

TEST_F(Tournament, TheCityTheSpecOpOrAModUnlocksItAndItsNotificationsFollowTheWeek) {
    CreateApp({.offline = true});
    TournamentConfig config = FromJson<TournamentConfigPayload>(JsonValue::Parse(R"({"enabled": true})")).Convert();
    // Region 3 is further than this new player has come and -1 switches the spec op rule off,
    // which leaves owning a mod as the way in.
    config.UnlockRegion = 3;
    config.UnlockSpecOps = -1;
    // The override sits in a shared factory that outlives this test, so it is taken away again on
    // the last line.
    TournamentConfig::DefaultFactory().Override = config;
    TournamentManager& manager = Manager();
    EXPECT_FALSE(manager.CanShow()) << "the first city, no spec op rule and no mod";
    mods::ModManager& mods = App::ModManager();
    mods.AddOwnedMod(*mods.GetModFromId("mod_frenzy"), 1, 0);
    EXPECT_TRUE(manager.CanShow()) << "a mod owned";

    manager.CheckTournamentStatus();
    EXPECT_TRUE(manager.Notifications().empty()) << "nothing played this week";
    manager.IncrementPlayCount();
    // Asks for the notifications afresh on each call and keeps their order, which the comparisons
    // below depend on.
    const auto keys = [&manager] {
        std::vector<std::string> ids;
        for (const support::SimpleNotification& notification : manager.Notifications())
            ids.push_back(notification.AnalyticsId);
        return ids;
    };
    // Full energy and 9999 points give two notifications. One skull and 10000 points, set below,
    // add the ending and the full-energy ones between them.
    manager.SetEnergy(manager.MaxEnergy());
    manager.SetPlayerScore(9999);
    EXPECT_EQ(keys(), (std::vector<std::string>{"TournamentReminderNotification", "TournamentHasEnded"}))
        << "when more than a day is left";
    manager.SetPlayerScore(10000);
    manager.SetEnergy(1);
    EXPECT_EQ(keys(), (std::vector<std::string>{"TournamentReminderNotification", "TournamentIsEnding",
                                                "TournamentEnergyIsFull", "TournamentHasEnded"}));
    TournamentConfig::DefaultFactory().Override.reset();
}

TEST_F(Tournament, TheConfigurationChangesOnlyWhatItNamesAndAMilestoneFillsTheEnergyToItsTop) {
    Open();
    TournamentRewardRepository& repository = Manager().RewardRepository();
    const Ref<TournamentReward> first = repository.RewardForPosition(0);
    const Ref<TournamentReward> second = repository.RewardForPosition(1);
    ASSERT_TRUE(first && second);
    // Values from before the update, to show that entries change just where the configuration
    // names something.
    const int diamonds = first->Diamonds();
    const Ref<weapons::WeaponData> rifle = first->Weapon();
    const std::int64_t secondCoins = second->Coins();
    ASSERT_TRUE(rifle);
    ASSERT_FALSE(first->UseThumbAsView());
    // A rank past the table is passed over; the first entry takes only its coins and its thumbnail flag.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"TournamentRewards": {"GetEventWeaponForPrize": false,
        "Rewards": [{"OverrideRank": 0, "HardCurrency": -1, "SoftCurrency": 5000, "UseThumbnail": true},
                    {"OverrideRank": 99, "SoftCurrency": 1}]}})");
    EXPECT_FALSE(TournamentRewardRepository::Config().GetEventWeaponForPrize);
    EXPECT_EQ(first->Coins(), 5000);
    // The -1 given for the hard currency means no change, so the diamonds stay as they were.
    EXPECT_EQ(first->Diamonds(), diamonds);
    EXPECT_EQ(first->Weapon(), rifle);
    EXPECT_TRUE(first->UseThumbAsView());
    EXPECT_EQ(second->Coins(), secondCoins);
    // Positions outside the table are held to its ends: -3 gives the first reward and 99 the last.
    EXPECT_EQ(repository.RewardForPosition(-3), first);
    EXPECT_EQ(repository.RewardForPosition(99), repository.Rewards().back());

    // A document without the key reads as the built-in values, whatever an earlier one said; the entries keep what
    // was changed for as long as the game runs.
    remoteconfig::RemoteConfig::UpdateLocalConfig("{}");
    EXPECT_TRUE(TournamentRewardRepository::Config().GetEventWeaponForPrize);
    EXPECT_TRUE(TournamentRewardRepository::Config().Rewards.empty());
    EXPECT_EQ(first->Coins(), 5000);

    // One below the top, so the milestone's 3 skulls would make 7 without the limit and have to
    // stop at 5.
    Manager().SetEnergy(Manager().MaxEnergy() - 1);
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();
    metagame::LevelRewards levelRewards;
    levelRewards.rewards.gold = 700;
    levelRewards.rewards.gems = 2;
    levelRewards.rewards.zivazAruEnergy = 3;
    const TournamentScoreReward milestone(levelRewards);
    EXPECT_EQ(milestone.Score(), 0);
    milestone.Apply();
    EXPECT_EQ(Manager().Energy(), Manager().MaxEnergy()) << "held at the top";
    EXPECT_EQ(App::User().SoftCurrency(), gold + 700);
    EXPECT_EQ(App::User().HardCurrency(), gems + 2);

    // The prize arrives as text, and its index and rank are turned into numbers.
    const std::map<std::string, std::string> prize{{"id", "p1"}, {"index", "3"}, {"rank", "17"}};
    const std::optional<TournamentRewardResource> resource = TournamentRewardRepository::CreateRewardResource(&prize);
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->Id, "p1");
    EXPECT_EQ(resource->Index, 3);
    EXPECT_EQ(resource->Position, 17);
    // A prize without its rank gives no resource at all instead of one with a made-up position. A
    // null map is accepted and gives none either.
    std::map<std::string, std::string> withoutRank = prize;
    withoutRank.erase("rank");
    EXPECT_FALSE(TournamentRewardRepository::CreateRewardResource(&withoutRank));
    EXPECT_FALSE(TournamentRewardRepository::CreateRewardResource(nullptr));
}

// Needs no app, since it only turns JSON into a payload and the payload into a configuration.
TEST(TournamentConfigPayload, AMemberWithOnlyTheSwitchTakesThePayloadsDefaults) {
    const TournamentConfig config =
        FromJson<TournamentConfigPayload>(JsonValue::Parse(R"({"enabled": true})")).Convert();
    EXPECT_TRUE(config.Enabled);
    // The default length is in seconds: 7 * 24 * 3600 = 604800, one week.
    EXPECT_EQ(config.TournamentDuration, 604800);
    EXPECT_EQ(config.TournamentRankUpdateTime, 30);
    EXPECT_TRUE(config.PlayButtonEnabled);
    EXPECT_EQ(config.UnlockRegion, 1);
    EXPECT_EQ(config.UnlockSpecOps, 0);
    EXPECT_EQ(config.TournamentCooldownTime, 0);
    EXPECT_EQ(config.TournamentEnergyFullMessageKey, "TournamentEnergyIsFull");
    EXPECT_EQ(config.TournamentIsEndingMessageKey, "TournamentIsEnding");
    EXPECT_EQ(config.TournamentHasEndedMessageKey, "TournamentHasEnded");
    TournamentConfig other = config;
    // A changed length alone does not count as a difference, while switching the tournament off
    // does.
    other.TournamentDuration = 5;
    const auto differs = [](const auto& held, const auto& other) { return held.IsDifferent(&other); };
    EXPECT_FALSE(differs(config, other));
    other.Enabled = false;
    EXPECT_TRUE(differs(config, other));
}

}  // namespace
}  // namespace karvex::challenges
