#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "backend/routes/arena_challenge.h"
#include "backend/world.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/menus/menus_screen.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/multipliers.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/store.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

/// Past the spec-ops missions that open the arena.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class ArenaChallengeRoad : public GameTest {
protected:
    static PvpInfoService& Service() { return app::Holdings::Get<PvpInfoService>(); }

    /// The run as the stand-in keeps it.
    JsonValue Run() {
        JsonValue run;
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId == App::PvpManager().Player().userId) run = player.features["arenaChallenge"];
            }
        });
        return run;
    }

    bool Faded(int round) {
        const Ref<SceneObject> card = Game().Find("Round" + std::to_string(round));
        const Ref<Transform> fader = card ? card->GetTransform().Find("Fader") : Ref<Transform>();
        return fader && fader->GetSceneObject().ActiveSelf();
    }

    void Shot(const std::string& name) {
        const char* folder = std::getenv("KARVEX_SHOTS");
        Game().Screenshot(std::string(folder ? folder : "/tmp") + "/arena_challenge_" + name + ".png");
    }

    void OpenHubFromHome() {
        GotoMenus(menus::MenusScreen::Home);
        Game().Seconds(2);
        // A card just unlocked scrolls the row to itself; the row starts again from its first card, then scrolls to
        // its end, where the PvP card is on the screen with the squad-wars card.
        Game().Drag("Cards/Scroll", Vector2(3000, 0));
        Game().Seconds(1.5);
        // The row is longer than a screen, and its end holds more cards than this one: bring the PvP card to its
        // middle.
        Game()
            .Find("Cards/Scroll")
            ->GetComponent<ScrollView>()
            ->CenterOn(*Game().Find("PvPSlot")->GetComponent<RectTransform>(), true);
        Game().Seconds(1.5);
        Game().Wait("PvPSlot", 30);
        Game().Tap("PvPSlot");
        Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
    }

    void WinRoundOnServer() {
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId == App::PvpManager().Player().userId)
                    backend::RecordArenaChallengeRound(world, player, true, false);
            }
        });
    }

    /// Plays the match that Battle started with the scope up, so the bot can reach the player, and comes back.
    bool PlayExposedMatch() {
        if (!Game().RunUntil([] { return bool(ArenaLevelController::ArenaInstance()); }, 30)) return false;
        if (!Game().RunUntil(
                [] {
                    const auto match = ArenaLevelController::ArenaInstance();
                    return match && match->MatchPhase() == ArenaLevelController::Phase::Running;
                },
                30))
            return false;
        Game().Wait("ArenaHudPanel");
        Game().Drag("ZoomArea", {0, 260});
        if (!Game().RunUntil(
                [] {
                    const auto match = ArenaLevelController::ArenaInstance();
                    return match && match->MatchPhase() == ArenaLevelController::Phase::Ended;
                },
                120))
            return false;
        Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
        Game().Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
        Game().Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 30);
        Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
        // The stand-in's head-hunters event counts every arena match: its summary comes last.
        Game().Wait("HeadHunters/Exit", 30);
        Game().Tap("HeadHunters/Exit");
        return true;
    }
};

TEST_F(ArenaChallengeRoad, AFreeRunLosesARealRoundContinuesFreeWinsRoundsAndCollectsThem) {
    Boot(ArenaOpen);
    CollectFeatureUnlock(Game(), "feature-arena-challenge", 900);
    OpenHubFromHome();
    Game().Tap("ArenaChallenge");
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("Round50")); }, 30));
    Game().Seconds(1);
    Shot("onboarding");
    // A first run is free; the strip holds the whole ladder, the first card unfaded.
    EXPECT_TRUE(Game().ShowsText("Start challenge"));
    EXPECT_TRUE(Game().ShowsText("Free"));
    EXPECT_FALSE(Faded(1));
    EXPECT_TRUE(Faded(2));
    EXPECT_TRUE(Faded(49));
    // The onboarding shows the jackpot, then slides back to the first round.
    Game().Wait("Round1", 12);
    Shot("tab");
    // A round's marker brings its card into view; the next bonus round's button brings that round's.
    Game().ExpectGone("Round20", 1);
    Game().Tap("Marker20");
    Game().Wait("Round20", 5);
    Game().Tap("NextBonus");
    Game().Wait("Round5", 5);

    const int diamonds = App::User().HardCurrency();
    // The battle area's free start takes the place of Battle on the challenge's tab.
    Game().ExpectGone("PvpView/Body/BattleArea/BattleButtons/Battle", 1);
    Game().Tap("ArenaChallengeStartFree");
    ASSERT_TRUE(PlayExposedMatch());
    const MatchEndResult result = *ArenaLevelController::ArenaInstance()->matchResult();
    ASSERT_LT(result.scoreDelta, 5) << "the bot should have won this match";

    // Back in the hub, on the challenge's tab: the first loss offers the boss's free continue.
    Game().Wait("ArenaChallengeBossDontLosePrizesPopupView/Frame/Buttons/CollectDiamonds", 60);
    JsonValue run = Run();
    EXPECT_TRUE(run["currentlyInChallenge"].AsBool());
    EXPECT_TRUE(run["hasFailedLastRound"].AsBool());
    EXPECT_EQ(run["currentRoundIndex"].AsInt(), 0);
    EXPECT_EQ(App::User().HardCurrency(), diamonds);
    Shot("failed_boss");
    Game().Tap("CollectDiamonds");
    Game().Seconds(0.5);
    Shot("continue_animation");
    Game().ExpectGone("ArenaChallengeFailedPopupView/Frame", 10);
    run = Run();
    EXPECT_FALSE(run["hasFailedLastRound"].AsBool());
    EXPECT_TRUE(run["usedFreeContinue"].AsBool());
    EXPECT_EQ(run["continueCount"].AsInt(), 1);
    EXPECT_EQ(App::User().HardCurrency(), diamonds) << "the first continue is free";

    // Rounds won on the server, as won matches leave them; each time the hub is built again it grants the energy of
    // the rounds won since its last grant, once.
    App::PvpManager().SetEnergy(0);
    for (int round = 1; round <= 3; ++round) {
        WinRoundOnServer();
        GotoMenus(menus::MenusScreen::Home);
        Service().OnSceneChangedToGame();
        Service().OnSceneChangedToMenus();
        OpenHubFromHome();
        const std::string current = "Round" + std::to_string(round + 1);
        ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find(current + "/Advance")); }, 30));
        ASSERT_TRUE(Game().RunUntil([&] { return App::PvpManager().Energy() == round; }, 30)) << "round " << round;
    }
    Game().Seconds(2);
    EXPECT_TRUE(Game().Find("Round1/Completed"));
    EXPECT_TRUE(Game().Find("Marker50"));
    EXPECT_TRUE(Game().ShowsText("Round 4"));
    Shot("won_rounds");
    GotoMenus(menus::MenusScreen::Home);
    OpenHubFromHome();
    Game().Seconds(3);
    EXPECT_EQ(App::PvpManager().Energy(), 3) << "a hub built again grants nothing again";

    const std::int64_t gold = App::User().SoftCurrency();
    const int tokens = App::User().PVPCurrency();
    run = Run();
    const std::int64_t wonGold = run["accumulatedCurrency"]["gold"].AsInt64();
    const int wonTokens = run["accumulatedCurrency"]["tokens"].AsInt();
    ASSERT_GT(wonGold, 0);
    Game().Tap("GiveUp");
    Game().Wait("CollectPrizes");
    Shot("give_up");
    Game().Tap("CollectPrizes");
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().PVPCurrency() == tokens + wonTokens; }, 30));
    EXPECT_EQ(App::User().SoftCurrency(), gold + App::IapSoftCurrencyMultiplier().GetMultipliedValue(wonGold));
    Game().Seconds(1);
    Shot("collected");
    run = Run();
    EXPECT_FALSE(run["currentlyInChallenge"].AsBool());
    EXPECT_EQ(run["currentRoundIndex"].AsInt(), 0);

    // The collection is one economy transaction of the arena challenge's reward.
    const std::vector<JsonValue> transactions = analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction");
    const auto collected = std::find_if(transactions.begin(), transactions.end(), [](const JsonValue& event) {
        const std::string feature = event["parameters"]["feature_name"].AsString();
        return feature == "ArenaChallenge.Reward" || feature == "ArenaChallenge.RewardReceivingGemsBack";
    });
    ASSERT_NE(collected, transactions.end());
    EXPECT_EQ((*collected)["parameters"]["feature_action"].AsString(), "CollectedEventReward");
    EXPECT_EQ((*collected)["parameters"]["transaction_source"].AsString(), "ArenaChallenge");
}

TEST_F(ArenaChallengeRoad, PrizesWhoseAnswerComesAfterThePlayerLeftTheHubAreGrantedOnce) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    ASSERT_EQ(Game().Server().ActAs(user, "metagame.arenaChallengeHandler.startChallenge")["code"].AsString(),
              "KVX-200");
    WinRoundOnServer();
    WinRoundOnServer();
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    CollectFeatureUnlock(Game(), "feature-arena-challenge", 900);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
    Game().Tap("ArenaChallenge");
    Game().Wait("GiveUp", 30);
    Game().Tap("GiveUp");
    Game().Wait("CollectPrizes", 10);

    const JsonValue run = Run();
    const std::int64_t wonGold = run["accumulatedCurrency"]["gold"].AsInt64();
    const int wonTokens = run["accumulatedCurrency"]["tokens"].AsInt();
    ASSERT_GT(wonTokens, 0);
    const std::int64_t gold = App::User().SoftCurrency();
    const int tokens = App::User().PVPCurrency();
    // The server answers late; the player leaves the hub meanwhile, which destroys its tab.
    Game().Server().ForgetRequests();
    Game().Server().Script("metagame.arenaChallengeHandler.collectPrizes", backend::Reply::Delay(3).Times(1));
    Game().Tap("CollectPrizes");
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("collectPrizes").empty(); }, 10));
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_FALSE(Game().Find("PvpView/Body/BattleArea/Arsenal"));

    ASSERT_TRUE(Game().RunUntil([&] { return App::User().PVPCurrency() == tokens + wonTokens; }, 30));
    EXPECT_EQ(App::User().SoftCurrency(), gold + App::IapSoftCurrencyMultiplier().GetMultipliedValue(wonGold));
    Game().Seconds(2);
    EXPECT_EQ(App::User().PVPCurrency(), tokens + wonTokens) << "granted once";
    EXPECT_FALSE(Run()["currentlyInChallenge"].AsBool());
    Shot("collected_after_leaving");
}

TEST_F(ArenaChallengeRoad, ALaterLossCostsItsPriceTheStoreOffersTheWholePriceAndAFailureChargesNothing) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    backend::Backend& server = Game().Server();
    // A run whose free continue is spent, lost again.
    ASSERT_EQ(server.ActAs(user, "metagame.arenaChallengeHandler.startChallenge")["code"].AsString(), "KVX-200");
    const auto lose = [&] {
        server.WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId == user) backend::RecordArenaChallengeRound(world, player, false, false);
            }
        });
    };
    lose();
    ASSERT_EQ(server.ActAs(user, "metagame.arenaChallengeHandler.buyAndUseContinue")["code"].AsString(), "KVX-200");
    lose();
    App::User().SetHardCurrency(0);
    Tracked listener;
    std::vector<std::int64_t> offers;
    App::Store().NotEnoughCurrency.Subscribe(
        &listener, [&](const store::ShowNotEnoughCurrencyInfo& info) { offers.push_back(info.AmountNeeded); });

    // The hub's next batch brings the run, as the batch after a match would.
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    GotoMenusOnTheHub();
    Game().Wait("ArenaChallengeFailedPopupView/Frame/Buttons/Continue", 30);
    EXPECT_FALSE(Game().Find("ArenaChallengeBossDontLosePrizesPopupView/Frame")) << "no boss after the first loss";
    EXPECT_TRUE(Game().ShowsText("200")) << "the second continue's price, as shown";
    Shot("failed_paid");
    Game().Tap("Continue");
    ASSERT_TRUE(Game().RunUntil([&] { return !offers.empty(); }, 10));
    EXPECT_EQ(offers, std::vector<std::int64_t>{20}) << "the whole price, not the shortfall";

    // With the diamonds, a refused continue shows the connection error and takes none of them.
    App::User().SetHardCurrency(100);
    server.WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId == user) player.info.gems = 100;
        }
    });
    Game().Seconds(1);
    if (const Ref<SceneObject> close = Game().Find("NotEnoughCurrencyPopup/Close"))
        Game().Tap("NotEnoughCurrencyPopup/Close");
    Game().ExpectGone("NotEnoughCurrencyPopup/Close", 10);
    server.Script("metagame.arenaChallengeHandler.buyAndUseContinue", backend::Reply::Refuse("KVX-500").Times(1));
    Game().Tap("Continue");
    Game().Wait("DialogPopup/Frame/Buttons/Ok", 10);
    EXPECT_TRUE(Game().ShowsText("Please check your connection"));
    EXPECT_EQ(App::User().HardCurrency(), 100);
    Shot("continue_refused");
    Game().Tap("DialogPopup/Frame/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "Missions"; }, 10));

    // Accepted, the continue is charged as the server took it, once.
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    GotoMenusOnTheHub();
    Game().Wait("ArenaChallengeFailedPopupView/Frame/Buttons/Continue", 30);
    Game().Tap("Continue");
    Game().ExpectGone("ArenaChallengeFailedPopupView/Frame", 10);
    EXPECT_EQ(App::User().HardCurrency(), 80);
    JsonValue run = Run();
    EXPECT_FALSE(run["hasFailedLastRound"].AsBool());
    EXPECT_EQ(run["continueCount"].AsInt(), 2);
}

TEST_F(ArenaChallengeRoad, APaidStartAsksInTheBuyConfirmationAndTheServerTakesTheEntryOnce) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    // The day's free entry is spent: the next one costs the ladder's entry, 20 diamonds, of the player's 100.
    Game().Server().ActAs(user, "metagame.arenaChallengeHandler.getPlayerProgress");
    App::User().SetHardCurrency(100);
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != user) continue;
            player.features["arenaChallenge"].Set("lastEntryTimeUnix", world.UnixNow());
            player.info.gems = 100;
        }
    });
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    CollectFeatureUnlock(Game(), "feature-arena-challenge", 900);
    OpenHubFromHome();
    Game().Tap("ArenaChallenge");
    Game().Wait("ArenaChallengeStartWithCost", 30);
    EXPECT_TRUE(Game().ShowsText("200")) << "the entry as the player reads diamonds";
    ASSERT_EQ(App::User().HardCurrency(), 100);

    Game().Server().ForgetRequests();
    Game().Tap("ArenaChallengeStartWithCost");
    Game().Wait("BuyConfirmation/Cancel", 10);
    Shot("paid_start_confirmation");
    Game().Tap("BuyConfirmation/Cancel");
    Game().ExpectGone("BuyConfirmation/Cancel", 5);
    Game().Seconds(1);
    EXPECT_TRUE(Game().Server().Requests("startChallenge").empty()) << "declined, nothing is sent";

    Game().Tap("ArenaChallengeStartWithCost");
    Game().Wait("ConfirmHard", 10);
    Game().Tap("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil([] { return bool(ArenaLevelController::ArenaInstance()); }, 30));
    EXPECT_EQ(Game().Server().Requests("startChallenge").size(), 1U);
    EXPECT_EQ(App::User().HardCurrency(), 80) << "charged once, as the server reported it";
    EXPECT_TRUE(Run()["currentlyInChallenge"].AsBool());
}

TEST_F(ArenaChallengeRoad, TheClientSyncsOnceAtATimeGrantsCollectedPrizesOnceAndKnowsTheFreeEntry) {
    Boot(ArenaOpen);
    ArenaChallengeClient& client = App::ArenaChallengeClient();
    Tracked listener;
    int syncs = 0;
    int errors = 0;
    client.OnSync.Subscribe(&listener, [&](const ArenaChallengeDataPointer&) { ++syncs; });
    client.OnSyncError.Subscribe(&listener, [&] { ++errors; });
    client.Sync();
    client.Sync();
    ASSERT_TRUE(Game().RunUntil([&] { return syncs + errors > 0; }, 10));
    Game().Seconds(1);
    EXPECT_EQ(syncs, 1) << "a sync asked while one runs starts nothing";
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(client.ChallengeRound(), 50) << "the number of rounds, not the current one";
    EXPECT_FALSE(client.IsChallengeInProgress());
    EXPECT_TRUE(App::ArenaChallengeNotification().Notifications().empty()) << "the first entry is free already";
    const ArenaChallengeDataPointer synced = client.Syncer()->DataHolder();
    ASSERT_TRUE(synced);
    EXPECT_EQ(synced->Rounds.size(), 50U);

    // A started run: in progress at once, and the free-entry reminder waits for the run's end.
    bool started = false;
    client.StartChallenge([&](bool success) { started = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return started; }, 10));
    EXPECT_TRUE(client.IsChallengeInProgress());
    EXPECT_EQ(client.Syncer()->DataHolder(), synced) << "a start updates the synced run in place";
    EXPECT_TRUE(synced->Progress.currentlyInChallenge);
    EXPECT_TRUE(client.Syncer()->Progress().currentlyInChallenge)
        << "the holder's run is the syncer's latest progress answer";
    EXPECT_TRUE(App::ArenaChallengeNotification().Notifications().empty());

    // The server's collection names a weapon the game does not know: it is skipped, and the rest is granted once the
    // server has answered, whatever sync is under way.
    Game().Server().Script("metagame.arenaChallengeHandler.collectPrizes",
                           backend::Reply::Answer(JsonValue::Parse(
                               R"({"currencyReward": {"gold": 100, "gems": 3, "tokens": 7},
                                   "weaponRewards": ["NoSuchRifle"], "isReceivingGemsBack": false})")));
    const int gems = App::User().HardCurrency();
    const int tokens = App::User().PVPCurrency();
    std::optional<bool> collected;
    client.Sync();
    client.CollectPrizes([&](bool success, const auto&) { collected = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return collected.has_value(); }, 10));
    EXPECT_TRUE(*collected);
    EXPECT_EQ(App::User().HardCurrency(), gems + 3);
    EXPECT_EQ(App::User().PVPCurrency(), tokens + 7);
    EXPECT_FALSE(App::User().Inventory().FindUniqueId("NoSuchRifle"));
}

// The reminder of the next free entry: one, at the entry's time, while the player is outside a run and that time lies
// ahead; none inside a run, none once the time has come.
TEST_F(ArenaChallengeRoad, TheFreeEntryReminderFallsWhenTheNextEntryIsFreeAndOnlyOutsideARun) {
    Boot(ArenaOpen);
    ArenaChallengeNotification& reminder = App::ArenaChallengeNotification();
    const DateTime now = App::DateTime().UtcNow();
    const auto synced = [&](TimeSpan sinceEntry, bool inRun) {
        metagame::ArenaChallengeConfigData config;
        config.freeEntryDelayInSeconds = 86400;
        metagame::ArenaChallengeProgressData progress;
        progress.lastEntryTime = now - sinceEntry;
        progress.currentlyInChallenge = inRun;
        reminder.OnSync(std::make_shared<ArenaChallengeDataHolder>(std::vector<metagame::ArenaChallengeRoundData>{},
                                                                   config, progress));
        return reminder.Notifications();
    };
    const std::vector<support::SimpleNotification> one = synced(TimeSpan::FromHours(1), false);
    ASSERT_EQ(one.size(), 1U);
    EXPECT_EQ(one[0].Title, "Arena challenge");
    EXPECT_EQ(one[0].Message, "Your free entry to the arena challenge is ready!");
    EXPECT_EQ(one[0].FireTime, now + TimeSpan::FromHours(23));
    EXPECT_EQ(one[0].AnalyticsId, "FreeChallengeNotification");
    EXPECT_TRUE(synced(TimeSpan::FromHours(1), true).empty()) << "inside a run";
    EXPECT_TRUE(synced(TimeSpan::FromHours(24), false).empty()) << "the entry is free now";
    EXPECT_TRUE(synced(TimeSpan::FromHours(25), false).empty()) << "the entry has been free for an hour";
}

// The older tab's events carry the run's figures under their own names: the continue its round, continues and places,
// the round events the prizes gathered, as JSON texts; a round is told only inside a run.
TEST_F(ArenaChallengeRoad, TheOlderTabsEventsCarryTheRunsFiguresAndARoundIsToldOnlyInsideARun) {
    Boot(ArenaOpen);
    metagame::ArenaChallengeProgressData progress;
    progress.currentRoundIndex = 4;
    progress.continueCount = 2;
    progress.positions = {1, 3, 2};
    progress.accumulatedCurrency = {1500, 6, 40};
    progress.accumulatedWeaponIds = {"Lanner"};
    progress.currentlyInChallenge = false;
    progress.completedChallengeCount = 1;
    progress.lastEntryTime = App::DateTime().UtcNow() - TimeSpan::FromHours(2);
    const auto holder = std::make_shared<ArenaChallengeDataHolder>(std::vector<metagame::ArenaChallengeRoundData>{},
                                                                   metagame::ArenaChallengeConfigData{}, progress);
    ArenaChallengeAnalytics analytics;
    analytics.UpdateMetadata(holder);
    analytics.OnStartRound();
    EXPECT_TRUE(analytics::LoggedEvents("StartRound").empty()) << "no run under way";
    analytics.OnStartChallenge();
    const std::vector<JsonValue> starts = analytics::LoggedEvents("StartChallengeClicked");
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts[0]["parameters"]["CompletedChallengeCount"].AsString(), "1");
    EXPECT_EQ(starts[0]["parameters"]["TimeSinceLastEntry"].AsString(), "02:00:00");
    holder->Progress.currentlyInChallenge = true;
    analytics.OnBuyAndUseContinue(true);
    analytics.OnStartRound();
    analytics.OnClaimPrizes();

    const std::vector<JsonValue> continues = analytics::LoggedEvents("UseContinue");
    ASSERT_EQ(continues.size(), 1U);
    const JsonValue& used = continues[0]["parameters"];
    EXPECT_EQ(used["Success"].AsString(), "True");
    EXPECT_EQ(used["FailedRoundIndex"].AsString(), "4");
    EXPECT_EQ(used["ContinuesUsed"].AsString(), "2");
    EXPECT_EQ(used["Positions"].AsString(), "[1,3,2]");
    for (const char* name : {"StartRound", "ClaimPrizes"}) {
        const std::vector<JsonValue> events = analytics::LoggedEvents(name);
        ASSERT_EQ(events.size(), 1U) << name;
        const JsonValue& round = events[0]["parameters"];
        EXPECT_EQ(round["AccumulatedCurrencyReward"].AsString(), R"({"Soft":1500,"Hard":6,"Pvp":40})") << name;
        EXPECT_EQ(round["RandomWeapons"].AsString(), "1") << name;
        EXPECT_EQ(round["CompletedRoundCount"].AsString(), "4") << name;
        EXPECT_EQ(round["ContinuesUsed"].AsString(), "2") << name;
        EXPECT_EQ(round["Positions"].AsString(), "[1,3,2]") << name;
    }
}

TEST_F(ArenaChallengeRoad, WhileTheHubsDataIsOnItsWayTheTabShowsTheHubsLoadingWindowUntilTheDataComes) {
    Boot(ArenaOpen);
    CollectFeatureUnlock(Game(), "feature-arena-challenge", 900);
    OpenHubFromHome();
    ASSERT_TRUE(
        Game().RunUntil([] { return Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30));
    // The next batch waits on a slow ladder: the tab, opened meanwhile, shows the hub's loading window.
    Game().Server().Script("metagame.arenaChallengeHandler.getMetadata", backend::Reply::Delay(5).Times(1));
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    ASSERT_TRUE(
        Game().RunUntil([] { return !Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 5));
    Game().Tap("ArenaChallenge");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Loading the arena challenge..."); }, 5));
    // The hub's own window says it, not a line of the tab.
    const Ref<SceneObject> window = Game().Find("PvpView/Body/Content/Loading");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->ActiveInHierarchy());
    EXPECT_EQ(window->GetComponent<Label>()->Text(), "Loading the arena challenge...");
    Shot("loading");
    // On the status tab, which waits on the same data, the window stays until the data comes, and then goes without
    // this tab being built behind it.
    Game().Tap("ArenaStatus");
    Game().Seconds(1);
    EXPECT_TRUE(window->ActiveInHierarchy());
    ASSERT_TRUE(Game().RunUntil([&] { return !window->ActiveInHierarchy(); }, 60));
    EXPECT_FALSE(Game().Find("Round50"));
    // Back on the tab the cards are built at once.
    Game().Tap("ArenaChallenge");
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("Round50")); }, 10));
    EXPECT_FALSE(window->ActiveInHierarchy());
}

TEST_F(ArenaChallengeRoad, APlayerWhoCompletedARunHasNoJackpotToAnimateSoTheJumpToItComesAtEveryVisit) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    Game().Server().ActAs(user, "metagame.arenaChallengeHandler.getPlayerProgress");
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId == user) player.features["arenaChallenge"].Set("completedChallengeCount", 1);
        }
    });
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
    CollectFeatureUnlock(Game(), "feature-arena-challenge", 900);
    Game().Tap("ArenaChallenge");
    // The strip jumps to the completed jackpot card, which has no animation to end the onboarding, and slides back to
    // the first round; the onboarding is not marked shown.
    Game().ExpectShown("Round50/Tokens", 5);
    Game().ExpectGone("Round1", 1);
    Shot("completed_jackpot");
    Game().Wait("Round1", 12);
    EXPECT_EQ(Preferences::GetInt(ArenaChallengeFirstPlayPref::Key, 0), 0);
    // So the next visit does it again.
    Game().Tap("ArenaStatus");
    Game().Seconds(1);
    Game().Tap("ArenaChallenge");
    Game().ExpectShown("Round50/Tokens", 5);
    Game().ExpectGone("Round1", 1);
    Game().Wait("Round1", 12);
    EXPECT_EQ(Preferences::GetInt(ArenaChallengeFirstPlayPref::Key, 0), 0);
}

TEST_F(ArenaChallengeRoad, BattleWithoutTheArenasEnergyOffersItsRefill) {
    Boot(ArenaOpen);
    App::PvpManager().SetEnergy(0);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/BattleArea/Battle", 30);
    Game().Server().ForgetRequests();
    Game().Tap("Battle");
    // The arena's energy has a popup of its own, unless the revamped refill popup serves every energy.
    ASSERT_TRUE(Game().RunUntil(
        [this] { return Game().Find("MultiplayerBuyEnergy") || Game().Find("EnergyBuyPopupRevamped/Frame"); }, 10));
    Game().Seconds(1);
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty()) << "no search starts";
    // A battle press opens the popup to buy energy, not the one that a level's start opens when it runs out.
    EXPECT_TRUE(Game().ShowsText("Get energy"));
    EXPECT_FALSE(Game().ShowsText("Out of energy"));
    // The press chose the arena's level and keeps the screen awake.
    EXPECT_EQ(App::SelectedLevel(), App::PvpManager().MultiplayerLevelData());
    EXPECT_FALSE(Screen::MaySleep());
    // The refusal is reported with its reason and the player's PvP rank points.
    const std::vector<JsonValue> starts = analytics::LoggedEvents("PvpStartClicked");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back()["parameters"]["Reason"].AsString(), "OutOfEnergy");
    EXPECT_EQ(starts.back()["parameters"]["PlayerScore"].AsString(),
              std::to_string(App::PvpManager().Player().rankPoints));
    Game().Seconds(1);
    Shot("no_energy");
}

}  // namespace
}  // namespace karvex::pvp
