#include <cstdlib>

#include "backend/backend.h"
#include "backend/routes/battle_pass.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/past_pending_milestones.h"
#include "game/app/services/service_provider.h"
#include "game/profile/profile.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::achievements {
namespace {

using app::App;

// Builds a pass of free milestones, one for each number in points, indexed from 0 in the given
// order. Pass({100, 200}, 50) has milestone 0 at 100 points, milestone 1 at 200, and 50 points
// earned.
BattlePassPayload Pass(const std::vector<int>& points, int xp) {
    BattlePassPayload payload{.id = "p", .startDate = 0, .endDate = 4'000'000'000, .currentExperience = xp};
    int index = 0;
    for (const int each : points) {
        payload.milestones.push_back({.index = index++, .type = "Free", .lane = "Free", .pointsToReach = each});
    }
    return payload;
}

TEST(BattlePassModel, ProgressGivesEachMilestoneAnEqualShare) {
    // With four milestones each is worth a quarter of the bar. At 150 points the first is done and
    // the second is halfway from 100 to 200, so the segment reads 0.5 and the whole (1 + 0.5) / 4
    // = 0.375. 900 points are past the last milestone and stay at 1.
    const struct {
        int xp;
        float progress;
        float segment;
    } cases[] = {{50, 0.125f, 0.5f}, {150, 0.375f, 0.5f}, {400, 1, 1}, {900, 1, 1}, {0, 0, 0}};
    for (const auto& test : cases) {
        const auto pass = BattlePassData::FromPayload(Pass({100, 200, 300, 400}, test.xp));
        EXPECT_FLOAT_EQ(pass->GetProgress(), test.progress) << test.xp;
        EXPECT_FLOAT_EQ(pass->GetProgressWithinNextMilestone(), test.segment) << test.xp;
    }
    // A pass without milestones has nothing to divide by: it counts as complete, and the 30 points
    // it was given are capped to its total of 0.
    const auto empty = BattlePassData::FromPayload(Pass({}, 30));
    EXPECT_FLOAT_EQ(empty->Progress(), 1);
    EXPECT_EQ(empty->TotalExperience(), 0);
    EXPECT_FALSE(empty->GrandReward());
    EXPECT_FALSE(empty->GetNextMilestone());
    EXPECT_EQ(empty->CurrentExperienceCapped(), 0);
}

TEST(BattlePassModel, InstantRewardsComeFirstAndPremiumWaitsForItsLane) {
    // Milestones 0 and 1 need no points, so they are the two instant rewards. An instant reward
    // has the number -1, and the numbering starts at 1 with the first milestone that has to be
    // earned.
    BattlePassPayload payload = Pass({0, 0, 100, 200}, 100);
    payload.milestones[1].lane = "Premium";
    payload.milestones[3].lane = "Premium";
    const auto pass = BattlePassData::FromPayload(payload);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->Milestones[0]->Number, -1);
    EXPECT_EQ(pass->Milestones[2]->Number, 1);
    EXPECT_TRUE(pass->Milestones[2]->Reached) << "equal points count as reached";
    EXPECT_FALSE(pass->Milestones[1]->Unlocked);
    EXPECT_EQ(pass->GetInstantRewards().size(), 2u);
    EXPECT_TRUE(pass->HasPendingRewards());
    pass->ActivatePremium();
    EXPECT_TRUE(pass->Milestones[3]->Unlocked);

    for (const char* name : {"free", "Epic", ""}) {
        // The payload is built anew before the lane is spoiled, so each check has one wrong field.
        // Names are matched with their case: "free" is refused where "Free" is accepted, and one
        // bad milestone rejects the whole pass.
        BattlePassPayload broken = Pass({100}, 0);
        broken.milestones[0].type = name;
        EXPECT_FALSE(BattlePassData::FromPayload(broken)) << "type " << name;
        broken = Pass({100}, 0);
        broken.milestones[0].lane = name;
        EXPECT_FALSE(BattlePassData::FromPayload(broken)) << "lane " << name;
    }
}

// The backend configuration tells a changed section by this: every other record of the switch counts as changed,
// even with the same value, and only the record itself as the same.
TEST(BattlePassModel, TheSwitchCountsAsChangedUnlessItIsTheSameRecord) {
    BattlePassRemoteConfig on;
    on.Enabled = true;
    BattlePassRemoteConfig alsoOn = on;
    EXPECT_FALSE(on.IsDifferent(&on));
    EXPECT_TRUE(on.IsDifferent(&alsoOn));
    EXPECT_TRUE(on.IsDifferent(nullptr));
}

TEST(BattlePassModel, EachEventFindsItsNewValue) {
    const auto pass = BattlePassData::FromPayload(Pass({100, 200}, 0));
    ASSERT_TRUE(pass);
    std::vector<std::string> seen;
    // The handlers read the field from the pass or milestone instead of being given a value, so
    // the texts record what a subscriber finds at the moment of the event. An event raised before
    // its field was written would show as "unset", as "unpaid" or with the old number.
    pass->CurrentExperienceChanged.Subscribe([&] { seen.push_back("xp " + std::to_string(pass->CurrentExperience)); });
    pass->PremiumActivated.Subscribe([&] { seen.push_back(pass->PaidForPremium ? "premium" : "premium unpaid"); });
    const auto& first = pass->Milestones[0];
    first->OnReached.Subscribe([&] { seen.push_back(first->Reached ? "reached" : "reached unset"); });
    first->OnCollected.Subscribe([&] { seen.push_back(first->Collected ? "collected" : "collected unset"); });
    // 150 points are more than the first milestone's 100, yet this call changes only the number
    // and raises its event. Marking milestones is a separate step, done here by hand and by the
    // service when a push arrives.
    pass->SetCurrentExperience(150);
    first->SetReached();
    first->SetCollected();
    pass->ActivatePremium();
    EXPECT_EQ(seen, (std::vector<std::string>{"xp 150", "reached", "collected", "premium"}));
    EXPECT_EQ(pass->CurrentExperience, 150);
    EXPECT_FALSE(pass->Milestones[1]->Reached) << "setting the experience marks no milestone";
}

/// A connected veteran with the battle pass switched on by the stand-in.
class BattlePassTest : public GameTest {
protected:
    void Open() {
        CreateApp();
        SkipTo(Veteran);
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("battlePass", JsonValue::Object({{"enabled", true}}));
        });
        Connect();
        // A failed ASSERT returns from Open only, not from the test that called it.
        ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass() != nullptr; }, 5));
    }

    static BattlePassService& Service() { return App::ServicesProvider().GetBattlePassService(); }
    static BattlePassData& Current() { return *Service().CurrentBattlePass(); }

    // Earning takes two steps: the backend adds the points to the first player of its world and
    // gives back the message for it, and pushing that message tells the client. The half second
    // lets the service handle the push before the test reads the pass.
    void AddXp(int xp) {
        JsonValue push;
        Game().Server().WithWorld(
            [&](backend::World& world) { push = backend::AddBattlePassXp(world, world.players.begin()->second, xp); });
        Game().Server().Push("metagame.battlePassHandler.xpAdded", push);
        Game().Seconds(0.5);
    }

    // Claims a milestone and waits for the answer: an empty string for success, the error code for
    // a refusal, "no answer" when nothing came within five seconds. The flag and the log are
    // checked inside the callback, because after the wait it could no longer be told whether they
    // came before it.
    std::string Claim(int index) {
        std::optional<std::string> code;
        const std::size_t logged = analytics::LoggedEvents("BattlePassMilestoneCollecting").size();
        Service().ClaimMilestone(index, [&](bool success, const std::string& error, const economy::ClaimableReceipt&) {
            code = success ? "" : error;
            if (!success) return;
            EXPECT_TRUE(Current().MilestoneAt(index)->Collected) << "marked before the caller hears of it";
            EXPECT_EQ(analytics::LoggedEvents("BattlePassMilestoneCollecting").size(), logged + 1)
                << "logged before the caller hears of it";
        });
        EXPECT_TRUE(Game().RunUntil([&] { return code.has_value(); }, 5));
        return code.value_or("no answer");
    }
};

TEST_F(BattlePassTest, OffItSendsNothingAndOnItFetchesThePassOnce) {
    CreateApp();
    SkipTo(Veteran);
    Connect();
    // Switched off, the service still finishes its initialization, but there is no pass to wait
    // for. The extra second leaves time for an unwanted request to show up.
    ASSERT_TRUE(Game().RunUntil([] { return Service().IsInitialized(); }, 5));
    Game().Seconds(1);
    EXPECT_FALSE(Service().IsEnabled());
    EXPECT_TRUE(Game().Server().Requests("battlePassHandler").empty());
}

TEST_F(BattlePassTest, PushedExperienceReachesMilestonesAndAFreeOneIsClaimedOnce) {
    Open();
    EXPECT_TRUE(Service().IsEnabled());
    EXPECT_TRUE(Current().IsRunning());
    EXPECT_EQ(Game().Server().Requests("battlePassHandler.get").size(), 1u);
    EXPECT_TRUE(
        Game().RunUntil([&] { return Game().Server().Requests("checkAndClaimPendingMilestones").size() == 1; }, 5));
    int reached = 0;
    int experienceWhenReached = -1;
    bool reachedWhenChanged = false;
    // The two handlers look at each other's state: the milestone's reads the total and the pass's
    // reads the flag, which pins the order total, flags, pass event. The starting -1 cannot be
    // mistaken for a real total.
    Current().MilestoneAt(2)->OnReached.Subscribe([&] {
        ++reached;
        experienceWhenReached = Current().CurrentExperience;
    });
    Current().CurrentExperienceChanged.Subscribe([&] { reachedWhenChanged = Current().MilestoneAt(2)->Reached; });
    AddXp(120);
    EXPECT_EQ(Current().CurrentExperience, 120);
    EXPECT_EQ(experienceWhenReached, 120) << "the new total is in place before a milestone is marked";
    EXPECT_TRUE(reachedWhenChanged) << "the pass's event comes after the flags";
    EXPECT_TRUE(Current().MilestoneAt(2)->Reached);
    EXPECT_TRUE(Current().MilestoneAt(3)->Reached) << "reached, though its lane is closed";
    EXPECT_FALSE(Current().MilestoneAt(4)->Reached);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(analytics::LoggedEvents("BattlePassXPAchieved").size(), 1u);

    const int gems = App::User().HardCurrency();
    EXPECT_EQ(Claim(3), "KVX-BP-001") << "the premium lane is closed";
    EXPECT_EQ(Claim(2), "");
    EXPECT_TRUE(Current().MilestoneAt(2)->Collected);
    EXPECT_EQ(Claim(2), "KVX-BP-002");
    EXPECT_EQ(Claim(42), std::string(BattlePassNoSuchMilestone)) << "no such index: nothing is sent";
    EXPECT_EQ(App::User().HardCurrency(), gems) << "the service grants nothing itself; the screen applies the receipt";
    EXPECT_EQ(analytics::LoggedEvents("BattlePassMilestoneCollecting").size(), 1u);
    // Named from the pass and the milestone at that place in its list.
    const JsonValue collected = analytics::LoggedEvents("BattlePassMilestoneCollecting").at(0)["parameters"];
    const auto text = [&](std::string_view key) {
        const JsonValue& value = collected[key];
        return value.IsString() ? value.AsString() : value.Dump();
    };
    EXPECT_EQ(text("BattlePassID"), Current().ID);
    EXPECT_EQ(text("Milestone"), "2");
    EXPECT_EQ(text("MilestoneXPPoints"), std::to_string(Current().MilestoneAt(2)->PointsToReach));
    EXPECT_EQ(text("Type"), EnumName(Current().MilestoneAt(2)->Type));
}

TEST_F(BattlePassTest, DisposedItStopsTakingExperienceButStillHandsOnPastRewards) {
    Open();
    int handedOn = 0;
    Service().PastPendingMilestonesClaimed.Subscribe([&](const economy::ClaimableReceipt&) { ++handedOn; });
    Game().Server().Push("metagame.battlePassHandler.claimedPendingRewards", JsonValue::Object({{"gold", 0}}));
    Game().Seconds(0.5);
    EXPECT_EQ(handedOn, 0) << "an empty receipt shows nothing";

    Service().Dispose();
    EXPECT_TRUE(Service().IsDisposed());
    const int xp = Current().CurrentExperience;
    // Built by hand with a total of xp + 50, so a service that still applied it would move the
    // pass to another number. The later push of 500 gold is the one waited for, which gives this
    // one time to arrive.
    Game().Server().Push("metagame.battlePassHandler.xpAdded",
                         JsonValue::Object({{"code", "KVX-200"}, {"xpCurrent", 50}, {"xpTotal", xp + 50}}));
    Game().Server().Push("metagame.battlePassHandler.claimedPendingRewards", JsonValue::Object({{"gold", 500}}));
    ASSERT_TRUE(Game().RunUntil([&] { return handedOn == 1; }, 5)) << "the server granted these; they are shown";
    EXPECT_EQ(Current().CurrentExperience, xp) << "a disposed service applies no experience";
}

TEST_F(BattlePassTest, APastPassesRewardsAreKeptWhenTheGameQuitsWithTheirPopupOpen) {
    Boot(Veteran);
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("battlePass", JsonValue::Object({{"enabled", true}})); });
    // The switch was set after the first launch, so the client needs another one to find the pass
    // enabled.
    Relaunch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass() != nullptr; }, 10));
    AddXp(300);
    // A season later the one just played has ended with two free milestones reached and not collected.
    Game().Server().WithWorld(
        [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(29); });
    const std::int64_t gold = App::User().SoftCurrency();
    App::ForceSaveGame();
    Relaunch();
    Game().Wait("InformationPopup/Buttons/Ok");
    EXPECT_EQ(App::User().SoftCurrency(), gold + 1000 + 2000) << "granted while the popup is up";
    Game().ExpectText("Rewards from your last pass");
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/compensation.png");

    // The popup is still open and the test does not save here, so the gold is kept only if the
    // game stored it by itself when granting it.
    Relaunch();
    Game().Seconds(2);
    EXPECT_EQ(App::User().SoftCurrency(), gold + 1000 + 2000) << "kept, and not granted twice";
    EXPECT_FALSE(Game().Find("InformationPopup/Buttons/Ok")) << "nothing more to tell";
}

TEST_F(BattlePassTest, ClosingTheCompensationPopupShowsTheRewards) {
    Boot(Veteran);
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("battlePass", JsonValue::Object({{"enabled", true}})); });
    Relaunch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass() != nullptr; }, 10));
    AddXp(120);
    Game().Server().WithWorld(
        [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(29); });
    Relaunch();
    Game().Wait("InformationPopup/Buttons/Ok");
    EXPECT_FALSE(Game().Find("CollectRewardsPopup/Continue")) << "the rewards wait for the popup";
    Game().Tap("InformationPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("CollectRewardsPopup") != nullptr; }, 10));
}

}  // namespace
}  // namespace karvex::achievements
