/*
 * Follows the live-ops rules through the running game, from the server section that switches them
 * on to the action carried out, the events logged and the popups and purchase rewards they touch.
 * The connected tests create the app, serve a section through the world, call Connect and step the
 * game with RunUntil, because the module appears some time after its configuration. The offline
 * ones call the field fetcher, the executor, the analytics and the reward service directly. Some
 * results are read back from files in the data folder.
 */
#include "game/remoteconfig/eligibility_tool.h"

#include <gmock/gmock.h>

#include "backend/backend.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/logging/logger.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/remoteconfig/player_segmentation.h"
#include "game/remoteconfig/remote_actions_analytics.h"
#include "game/store/rewards/iap_reward_applier.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

using EligibilityTool = GameTest;

// The rules come in two pieces. The VornRemoteActions section switches the module on and lists
// rule ids, and the remoteActions record holds triggers, criteria and actions that refer to one
// another by id.
TEST_F(EligibilityTool, UnlocksPvpWhenAServedRuleFires) {
    CreateApp();
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("VornRemoteActions", JsonValue::Parse(R"({"enabled": true, "apiToken": "rules-token",
            "rules": {"10": {"enabled": true}}})"));
        // Rule 10 asks for criterion 100, hard currency of at least 0, and leads to action 5; rule
        // 11 has no criterion and leads to action 6. The two action types differ in letter case
        // alone, so a single unlock shows that case counts.
        world.records["remoteActions"].insert_or_assign("rules", JsonValue::Parse(R"({
            "triggers": [{"id": 1, "event_name": "eligibility_check", "rules": [
                {"id": 10, "criteria": [{"id": 100}], "action": {"id": 5}},
                {"id": 11, "action": {"id": 6}}]}],
            "criteria": [{"id": 100, "operation": ["~User.HardCurrency", "$GEQ", "0"]}],
            "actions": [{"id": 5, "type": "unlockpvp"}, {"id": 6, "type": "UnlockPVP", "composable": true}]
        })"));
    });
    Connect();
    EligibilityToolManager& manager = App::EligibilityToolManager();
    // The module exists before its rules have arrived, so both are awaited; an event sent earlier
    // would find no trigger. The null check has to come first, as the module is missing at the
    // start.
    ASSERT_TRUE(
        Game().RunUntil([&] { return manager.RemoteActions() && !manager.RemoteActions()->Triggers().empty(); }));

    int unlocks = 0;
    manager.OnPVPUnlockChanged.Subscribe(&manager, [&] { ++unlocks; });
    analytics::modules::Analytics::SendEvent("eligibility_check");
    ASSERT_TRUE(Game().RunUntil([&] { return manager.PvpUnlocked(); }));
    EXPECT_EQ(unlocks, 1) << "only the action typed exactly so unlocks";

    remoteconfig::RemoteActions* module = manager.RemoteActions();
    App::BackendRemoteConfig().FetchConfig();
    // The connection made the first request and FetchConfig the second. A request on the server's
    // list does not mean that the client has handled its answer yet, which is why the game runs on
    // below.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests("getRemoteConfig").size() == 2; }));
    // The condition never holds, so this just lets a second of the game pass, in which an unwanted
    // new module would show itself. The false result is expected and ignored.
    Game().RunUntil([]() { return false; }, 1.0);
    EXPECT_EQ(manager.RemoteActions(), module) << "the same configuration keeps the module";
}

// A popup of the tool that closes lets the game show the start-up popup it held back.
TEST_F(EligibilityTool, AClosedPopupLetsTheNextPendingPopupOfTheGameOpen) {
    CreateApp();
    int opened = 0;
    // The third function is the one that opens the popup; here it just counts.
    App::PopupsManager().SetGate(ui::PopupsManager::Gate::NewPlayerBundle,
                                 {[] { return true; }, [] { return false; }, [&] { ++opened; }});
    // The first call returns the callback and the second pair of parentheses runs it, as a closing
    // popup would.
    EligibilityToolManager::PopupToolDismissed()();
    EXPECT_EQ(opened, 1);
    // The gate's function refers to the local counter, so it must not stay registered once the
    // test has returned.
    App::PopupsManager().SetGate(ui::PopupsManager::Gate::NewPlayerBundle, {});
}

// Switched off and on again with the same section, the remote actions come back for the same player.
TEST_F(EligibilityTool, ComeBackWhenTheirSectionIsSwitchedOnAgain) {
    CreateApp();
    const auto serve = [&](bool enabled, bool ruleEnabled = true) {
        Game().Server().WithWorld([enabled, ruleEnabled](backend::World& world) {
            // The token is the same at each call, so two sections differ in nothing but the two
            // flags. That makes the section served after a switch-off equal to the one before it.
            JsonValue section = JsonValue::Parse(R"({"apiToken": "rules-token"})");
            section.Set("enabled", enabled);
            section.Set("rules", JsonValue::Object({{"10", JsonValue::Object({{"enabled", ruleEnabled}})}}));
            world.backendConfig.Set("VornRemoteActions", section);
        });
    };
    serve(true);
    Connect();
    EligibilityToolManager& manager = App::EligibilityToolManager();
    ASSERT_TRUE(Game().RunUntil([&] { return manager.RemoteActions() != nullptr; }));

    const auto refetch = [&](bool enabled) {
        serve(enabled);
        // Counted before the fetch, so that the wait cannot be satisfied by an older request. The
        // module's presence is part of the condition because it follows the answer with some
        // delay; a timeout makes refetch return false.
        const std::size_t asked = Game().Server().Requests("getRemoteConfig").size();
        App::BackendRemoteConfig().FetchConfig();
        return Game().RunUntil([&] {
            return Game().Server().Requests("getRemoteConfig").size() > asked &&
                   App::BackendRemoteConfig().IsFetched() && (manager.RemoteActions() != nullptr) == enabled;
        });
    };
    EXPECT_TRUE(refetch(false)) << "a section switched off disposes the module";
    EXPECT_TRUE(refetch(true)) << "the same section switched on again brings one back";

    // One rule switched the other way makes a new module, which starts a new session.
    const auto sessions = [] {
        // The count is read from the session file in the data folder and not from the module. A
        // file that cannot be loaded counts as 0 sessions.
        const core::NullLogger logger;
        const auto file = remoteconfig::FileManager<remoteconfig::SessionCounterFile>(
                              logger, DataFolder::Path() / "ra_session_counter_file.bin")
                              .LoadFile();
        return file ? file->SessionCount : 0;
    };
    const int before = sessions();
    // A module is there both before and after this change, so its presence cannot tell the new one
    // from the old. The session count can: if it was 3, it has to become 4.
    serve(true, false);
    App::BackendRemoteConfig().FetchConfig();
    EXPECT_TRUE(Game().RunUntil([&] { return sessions() == before + 1; }));
}

TEST_F(EligibilityTool, WaitsForAServerConfigurationThatFailsWhileTheGameGoesOn) {
    CreateApp();
    constexpr const char* route = "metagame.retrieveRemoteConfigHandler.getRemoteConfig";
    Game().Server().Script(route, backend::Reply::Refuse("KVX-500").Times(3));
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("VornRemoteActions", JsonValue::Parse(R"({"enabled": true, "apiToken": "t"})"));
    });
    // The connection must succeed while the configuration is still being refused; the two states
    // are separate, as the next two checks show.
    Connect();
    EXPECT_TRUE(App::MetagameStatus().IsConnected());
    EXPECT_FALSE(App::BackendRemoteConfig().IsFetched());
    // The retries wait 2 + 4 + 8 = 14 s in total, so the limit of 20 s leaves room for the fourth
    // attempt.
    ASSERT_TRUE(Game().RunUntil([] { return App::BackendRemoteConfig().IsFetched(); }, 20));
    // Three refused requests and the one that was answered.
    EXPECT_EQ(Game().Server().Requests(route).size(), 4U);
    ASSERT_TRUE(Game().RunUntil([] { return App::EligibilityToolManager().RemoteActions() != nullptr; }));
}

TEST_F(EligibilityTool, AnswersTheGameFieldsAndReportsAnActionWithoutType) {
    CreateApp({.offline = true});
    EligibilityToolFieldFetcher fields(App::EligibilityToolManager());
    // The field has to give a value that is false, which is not the same as giving no value. The
    // misspelt name below gives none.
    EXPECT_EQ(fields.Fetch("User.HasValidOffer"), remoteconfig::CriteriaField(false))
        << "the retriever the game ships holds no offer";
    // Criteria compare numbers as double, hence the cast of the currency.
    EXPECT_EQ(fields.Fetch("User.HardCurrency"),
              remoteconfig::CriteriaField(static_cast<double>(App::User().HardCurrency())));
    EXPECT_FALSE(fields.Fetch("User.hasValidOffer")) << "names are matched exactly";

    EligibilityToolExecutor executor;
    int unlocks = 0;
    executor.ExecuteUnlockPVP.Subscribe(&App::EligibilityToolManager(), [&] { ++unlocks; });
    // Action 42 must be reported and not carried out, while 43 has a known type and reaches the
    // subscriber. The count of 1 covers both halves.
    executor.ExecuteLiveOpsAction("", "{}", 42);
    executor.ExecuteLiveOpsAction("UnlockPVP", "{}", 43);
    EXPECT_EQ(unlocks, 1);
    // This report is sent last and serves as a marker: once its text is in the file, the same
    // contents are searched for the message about action 42.
    sdk::Get<sdk::CrashReporter>().Report(sdk::Severity::Info, "breadcrumbs");
    std::string written;
    Game().RunUntil([&] {
        // The file may not exist yet, so a failed read counts as empty text and the wait goes on.
        written = TryReadFile(DataFolder::Path() / "reports/crashes.jsonl").value_or("");
        return written.find("breadcrumbs") != std::string::npos;
    });
    EXPECT_THAT(written,
                testing::HasSubstr("EligibilityToolExecutor.ExecuteLiveOpsAction: Type is null, actionId: 42"));
}

TEST_F(EligibilityTool, ReportsAnActionTheGameRefusesOrFailsToCarryOut) {
    CreateApp({.offline = true});
    // The crash reporter keeps a record from its start, which the scenes make and an app alone does not.
    sdk::Get<sdk::Monitoring>().Start(false);
    using remoteconfig::RemoteActionsAnalytics;
    // The enum value is logged as the text is-in-game and the id as the string 7, not as a number.
    RemoteActionsAnalytics::LogActionBlockedBy("UnlockPVP", 7, remoteconfig::RemoteActionsBlockingReasons::IsInGame);
    RemoteActionsAnalytics::LogInGameError("UnlockPVP", "no arena");
    RemoteActionsAnalytics::LogInGameError("UnlockPVP", "");

    const auto blocked = analytics::LoggedEvents("remote-actions::blocked-by-game");
    // Stops the test here if the event is missing, since the lines below index into the list.
    ASSERT_EQ(blocked.size(), 1U);
    EXPECT_EQ(blocked[0]["parameters"]["type"].AsString(), "UnlockPVP");
    EXPECT_EQ(blocked[0]["parameters"]["action_id"].AsString(), "7");
    EXPECT_EQ(blocked[0]["parameters"]["reason"].AsString(), "is-in-game");
    const auto failed = analytics::LoggedEvents("remote-actions::in-game-error");
    ASSERT_EQ(failed.size(), 2U);
    EXPECT_EQ(failed[0]["parameters"]["reason"].AsString(), "no arena");
    // Sent through the game's analytics facade, which writes an empty value as "none" like every event of the game's.
    EXPECT_EQ(failed[1]["parameters"]["reason"].AsString(), "none");

    // The breadcrumbs go to the crash reporter's record of the run, as the game's other breadcrumbs do; the record is
    // complete once the run has ended.
    Relaunch();
    std::vector<std::string> breadcrumbs;
    for (const std::string& line : Split(ReadFile(Game().DataPath() / "reports/monitoring.jsonl"), '\n')) {
        // A line that is not JSON, such as the empty piece after a final line break, becomes a
        // null value. Its kind does not match, so it is skipped.
        const JsonValue record = JsonValue::TryParse(line).value_or(JsonValue());
        if (record["kind"].AsString() == "breadcrumb") breadcrumbs.push_back(record["text"].AsString());
    }
    // The run leaves other breadcrumbs too, so these two need only be among them, in whatever
    // order. The text gives the reason, then the type, then the action id, which an in-game error
    // does not have.
    EXPECT_THAT(breadcrumbs, testing::IsSupersetOf(
                                 {"Offer blocked: is-in-game, UnlockPVP, 7", "Offer blocked: no arena, UnlockPVP"}));
}

TEST_F(EligibilityTool, KeepsTheLastPurchaseRewardToShowOnce) {
    CreateApp({.offline = true});
    auto& rewards = app::Holdings::Get<PersonalOffersRewardsService>();
    std::vector<int> shown;
    rewards.eventAction.Subscribe(&rewards, [&](const store::IapReward& reward) { shown.push_back(reward.Gems); });
    // The purchase flow's answer for a transaction.
    struct Credited final : store::IIapPurchaseHandler {
        store::IapReward reward;
        // Answers from within the call and with the same reward for both kinds of purchase, so the
        // test needs no waiting and the kinds differ just in the applier's treatment of them.
        void GetTransactionReward(const std::string&, const RewardCallback& success, const FailureCallback&) override {
            success(reward);
        }
        void GetSubscriptionReward(const std::string&, const RewardCallback& success, const FailureCallback&) override {
            success(reward);
        }
    } handler;
    handler.reward.Gems = 30;
    // The applier owns the profile applier but gets a plain pointer to handler, which is declared
    // earlier and so outlives it.
    store::IapRewardApplier applier(std::make_unique<store::ProfileRewardApplier>(), &handler);
    const int gems = App::User().HardCurrency();

    // A subscription's reward is granted, but is no purchase of a live-ops offer.
    applier.ApplySubscriptionReward("t1", {}, {});
    rewards.ShowRewards();
    EXPECT_TRUE(shown.empty());
    applier.ApplyTransactionRewards("t2", {}, {});
    // The first call shows the reward of t2 and uses it up, so the second has nothing to show and
    // the list holds 30 once.
    rewards.ShowRewards();
    rewards.ShowRewards();
    EXPECT_EQ(shown, std::vector{30});
    // Both rewards reach the profile, 30 from the subscription and 30 from the transaction,
    // although just one was shown.
    EXPECT_EQ(App::User().HardCurrency(), gems + 60);
    EXPECT_FALSE(App::EligibilityToolManager().RemoteActions()) << "no module without the server's configuration";
}

// The pack store's visit carries the player's segments as JSON: those of the server's last answer, and, before any
// answer, the JSON of an absent list.
TEST_F(EligibilityTool, ThePlayersSegmentsGoWithAPackStoreVisit) {
    // Starts a visit and reads the newest event, so each call reports the segments as they are at
    // that moment. The result none means that no event was logged, and cannot be mistaken for the
    // JSON text null.
    const auto sentSegments = [] {
        analytics::Analytics::PackStoreAnalytics().StartStoreInteraction("Home", 1, "");
        const auto started = analytics::LoggedEvents("NewPackStoreInteractionStarted");
        return started.empty() ? std::string("none") : started.back()["parameters"]["playerSegmentation"].AsString();
    };
    CreateApp();
    EXPECT_EQ(sentSegments(), "null") << "not connected yet";
    Connect();
    const auto& service = App::ServicesProvider().GetPlayerSegmentationService();
    // Connect may return before the segments are there, so they are awaited; otherwise the visit
    // could still send null.
    ASSERT_TRUE(Game().RunUntil([&] { return service.PlayerSegmentation().segments.has_value(); }));
    // Compared with the service's own list, so the test does not depend on which segments the
    // server happens to hold.
    EXPECT_EQ(sentSegments(), ToJson(*service.PlayerSegmentation().segments).Dump());
}

}  // namespace
}  // namespace karvex::liveops
