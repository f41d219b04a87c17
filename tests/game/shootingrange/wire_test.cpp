/*
 * Tests the shooting range code end to end against a scripted server: record conversion, error
 * codes, the request handler, the event bus, the connection gate, the cached client, and the flows
 * that drive popups, targets, prizes and the map pin. A test loads answers into the fake
 * communication, triggers a call or raises an event, then compares the recorded routes, callbacks
 * and popup calls with what it expects. Scripted answers arrive synchronously and strictly in
 * order, so the order in which a test lists them is part of its meaning. Tests that need an App
 * build on one fixture, and the flow tests extend it with a bus, a connected gate and an enabled
 * client flow.
 */
#include <gtest/gtest.h>

#include "engine/math/random.h"

#include <deque>

#include "base/strings.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/net/socket/json_adapter.h"
#include "game/challenges/shootingrange/analytics.h"
#include "game/challenges/shootingrange/broadcast.h"
#include "game/challenges/shootingrange/client_flow.h"
#include "game/challenges/shootingrange/config.h"
#include "game/challenges/shootingrange/flows.h"
#include "game/challenges/shootingrange/handler.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::shootingrange {
namespace {

/// Answers each request with the next scripted answer, or keeps it waiting when there is none.
class ScriptedCommunication final : public metagame::IMetagameCommunication {
public:
    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, metagame::ResponseHandler handler) override {
        Take(route, payload, std::move(handler));
    }
    // A parallel request is recorded in both lists, so a test can check the overall order in
    // `routes` and separately which requests went out beside the queue.
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             metagame::ResponseHandler handler) override {
        parallel.push_back(route);
        Take(route, payload, std::move(handler));
    }
    Subscription RegisterPushListener(const std::string&, metagame::ResponseHandler) override { return {}; }
    void DeregisterPushListener(const std::string&, Subscription) override {}

    // Shared by both kinds of request. The route and payload are recorded before any answer is
    // given, so they can be checked even when the request is left waiting.
    void Take(const std::string& route, const JsonValue& payload, metagame::ResponseHandler handler) {
        routes.push_back(route);
        payloads.push_back(payload);
        if (answers.empty()) {
            // The handler is kept rather than dropped, so a test can call it later and play an
            // answer that arrives after something else has changed.
            waiting.push_back(std::move(handler));
            return;
        }
        // The answer is copied and removed before the handler runs, because the handler may send
        // another request at once. That nested request enters Take again and must find the next
        // answer at the front, not this one.
        JsonValue answer = answers.front();
        answers.pop_front();
        handler(answer);
    }

    std::deque<JsonValue> answers;
    std::vector<std::string> routes;
    std::vector<std::string> parallel;
    std::vector<JsonValue> payloads;
    std::vector<metagame::ResponseHandler> waiting;
};

class FakeStatus final : public metagame::IMetagameStatus {
public:
    // Work handed over while disconnected is not stored here. Any queueing seen in the tests
    // therefore comes from the gate that sits on top of this status.
    void ExecuteOnConnect(std::function<void()> action) override {
        if (connected) action();
    }
    bool IsConnected() const override { return connected; }
    void Connect() {
        // The flag changes before the event is raised, so a listener that asks IsConnected, or
        // calls ExecuteOnConnect, already sees the new state.
        connected = true;
        Connected();
    }
    void Drop() {
        connected = false;
        Disconnected();
    }
    bool connected = false;
};

// Puts the success code beside the given members, at the top level of the answer. Called with no
// argument it makes a bare success.
JsonValue Ok(JsonValue members = JsonValue::Object()) {
    members.Set("code", "KVX-200");
    return members;
}

JsonValue Refused(const std::string& code) {
    return JsonValue::Object({{"code", code}, {"msg", "refused: " + code}});
}

// Nests the members under the challenge's own key, so State({"currentRoundNumber": 3}) becomes an
// answer with the success code and a challenge object holding that 3.
JsonValue State(JsonValue members) {
    return Ok(JsonValue::Object({{"shootingRangeChallenge", members}}));
}

/// A server record as the handler reads it from an answer.
template <class Metadata>
Metadata Wire(const char* json) {
    return net::JsonObjectInterfaceAdapter::ToClass<Metadata>(JsonValue::Parse(json));
}

// The type and the prize follow different matching rules. "GEMS" still converts to Gem, so the
// type ignores case, while "Weapon" gives the Weapon type without a weapon prize because that
// needs the lower-case word. Unknown and empty types fall back to Gold.
TEST(ShootingRangeWire, TargetsConvertByTheirTypeTextAndOnlyTheExactWeaponWordCarriesAPrize) {
    const MetadataConverter converter;
    struct Case {
        const char* json;
        TargetType type;
        bool hasPrize;
        bool hasWeapon;
    };
    // Each row gives the raw record, the type it must become, whether it has any prize, and
    // whether that prize is a weapon. The seventh row is picked by index further down, so new rows
    // belong after it.
    const Case cases[] = {
        {R"({"type": "GEMS", "amount": 5})", TargetType::Gem, true, false},
        {R"({"type": "loss"})", TargetType::Loss, true, false},
        {R"({"type": "tokens"})", TargetType::Tokens, true, false},
        {R"({"type": "skin"})", TargetType::Skin, true, false},
        {R"({"type": "rocket"})", TargetType::Gold, true, false},
        {R"({"type": ""})", TargetType::Gold, true, false},
        {R"({"type": "weapon", "prize": {"weaponId": "Condor", "tier": 2, "weaponCategory": "DEZIVErifle"}})",
         TargetType::Weapon, true, true},
        {R"({"type": "Weapon", "prize": {"weaponId": "Condor"}})", TargetType::Weapon, true, false},
        // A weapon target without its prize record has no prize at all.
        {R"({"type": "weapon"})", TargetType::Weapon, false, false},
    };
    for (const Case& c : cases) {
        const Target target = converter.ConvertTarget(Wire<HandlerMetadata::TargetMetadata>(c.json));
        EXPECT_EQ(target.Type, c.type) << c.json;
        EXPECT_EQ(target.Prize.has_value(), c.hasPrize) << c.json;
        EXPECT_EQ(target.WeaponPrize() != nullptr, c.hasWeapon) << c.json;
    }
    // Index 6 is the complete lower-case weapon record, the only row whose weapon prize is present
    // and can be dereferenced here.
    const Target weapon = converter.ConvertTarget(Wire<HandlerMetadata::TargetMetadata>(cases[6].json));
    EXPECT_EQ(weapon.WeaponPrize()->WeaponCategory, weapons::Category::DeziveRifle);
    // A category needs its full name: "rifle" alone matches nothing and gives None, while
    // "DEZIVErifle" matched above in spite of its odd casing.
    EXPECT_EQ(MetadataConverter::ConvertCategory("rifle"), weapons::Category::None);
    EXPECT_EQ(MetadataConverter::ConvertCategory("Pistol"), weapons::Category::Pistol);
}

// A default round list record and a challenge record with one member stand for sparse answers.
// Conversion must still return usable objects with empty lists, so callers can iterate without
// checking for absence.
TEST(ShootingRangeWire, AbsentArraysAreEmptyAndUnixZeroIsTheEpoch) {
    const MetadataConverter converter;
    EXPECT_TRUE(converter.ConvertRoundList(HandlerMetadata::RoundListMetadata())->Rounds.empty());
    const ChallengePtr challenge = converter.ConvertChallenge(
        Wire<HandlerMetadata::ShootingRangeChallengeMetadata>(R"({"unixFreeChallengeAt": 0})"));
    // Zero is converted like any other number of seconds rather than treated as a missing date.
    EXPECT_EQ(challenge->FreeChallengeAt.ToUnixSeconds(), 0);
    EXPECT_TRUE(challenge->AccumulatedPrizes.WeaponPrizes.empty());
    EXPECT_TRUE(challenge->PrizesToCollect.SkinIds.empty());
    EXPECT_TRUE(challenge->AccumulatedPrizes.NewWeaponPrizes().empty());
}

// Codes outside the challenge's own list collapse into NoConnection, while the message is kept.
// The KVX-SRC prefix is not enough: KVX-SRC-001 is replaced although KVX-SRC-006 passes.
TEST(ShootingRangeWire, OnlyTheChallengesOwnCodesPassThrough) {
    struct Case {
        const char* code;
        const char* seen;
    };
    const Case cases[] = {{"KVX-SRC-006", "KVX-SRC-006"},
                          {"KVX-SRC-017", "KVX-SRC-017"},
                          {"NotEnabled", "NotEnabled"},
                          {"KVX-SRC-001", "NoConnection"},
                          {"KVX-500", "NoConnection"},
                          {"KVX-000", "NoConnection"},
                          {"", "NoConnection"}};
    for (const Case& c : cases) {
        const ErrorData error = ErrorCodes::CreateError(c.code, "why");
        EXPECT_EQ(error.Code, c.seen) << c.code;
        EXPECT_EQ(error.Message, "why");
    }
    // Pins the size of the list, so adding or removing a code makes this test fail and calls for
    // another look at the cases above.
    EXPECT_EQ(ErrorCodes::ErrorCodeList().size(), 15u);
}

// Three calls use up the three answers in order: a state, a cost and a refusal. Each callback has
// run by the time its call returns, which is why the results can be compared straight after.
TEST(ShootingRangeWire, TheHandlerSendsItsRoutesAndQueuesAllButTheStateQuery) {
    ScriptedCommunication wire;
    Handler handler(wire);
    wire.answers = {State(JsonValue::Object({{"currentRoundNumber", 3}})),
                    Ok(JsonValue::Object({{"hardCurrencyCost", 25}})), Refused("KVX-SRC-003")};
    int round = 0;
    int cost = 0;
    std::string error;
    // The empty braces are absent callbacks. The two successful calls pass none for errors and the
    // refused one passes none for success, so neither is needed on the path taken.
    handler.GetChallenge([&](const ChallengePtr& c) { round = c->CurrentRoundNumber; }, {});
    handler.StartChallenge(true, [&](const ChallengePtr&, const CostData& data) { cost = data.HardCurrencyCost; }, {});
    handler.ContinueChallengeAfterLose(false, {}, [&](const ErrorData& e) { error = e.Code; });
    EXPECT_EQ(round, 3);
    EXPECT_EQ(cost, 25);
    EXPECT_EQ(error, "KVX-SRC-003");
    EXPECT_EQ(wire.routes,
              (std::vector<std::string>{"metagame.shootingRangeChallengeHandler.getChallenge",
                                        "metagame.shootingRangeChallengeHandler.startChallenge",
                                        "metagame.shootingRangeChallengeHandler.continueChallengeAfterLose"}));
    // Only the state query appears here, which shows that the start and the continue went through
    // the ordinary SendRequest.
    EXPECT_EQ(wire.parallel, (std::vector<std::string>{"metagame.shootingRangeChallengeHandler.getChallenge"}));
    // Payloads line up with routes by index, so entry 1 belongs to the start call, and the true
    // passed there must arrive as "useAds".
    EXPECT_TRUE(wire.payloads[1]["useAds"].AsBool());
}

// The flags form a small state machine: a started round sets one flag and clears the lost one, and
// a shown prize or a won challenge clears the started one. Listeners may read the flags while they
// are being notified.
TEST(ShootingRangeBus, TheFlagsChangeBeforeTheListenersRun) {
    BroadcastMain bus;
    bool startedSeen = false;
    // The flag is read inside the listener. Reading it after the notification returned would not
    // show whether it changed before or after the listeners ran.
    bus.RoundStarted.Subscribe([&](const ChallengePtr&) { startedSeen = bus.IsOnRoundStarted(); });
    bus.NotifyRoundStarted(nullptr);
    EXPECT_TRUE(startedSeen);
    bus.NotifyShowedAlertNoServerConnection();
    EXPECT_TRUE(bus.IsOnRoundStarted()) << "the alert changes no flag";
    bus.NotifyRoundWonPrizeShowed(nullptr, Prize());
    EXPECT_FALSE(bus.IsOnRoundStarted());
    bus.NotifyRoundLosed(nullptr);
    EXPECT_TRUE(bus.IsOnRoundLosed());
    bus.NotifyRoundStarted(nullptr);
    EXPECT_FALSE(bus.IsOnRoundLosed());

    int heard = 0;
    const auto hear = [&](const ChallengePtr&) { ++heard; };
    bus.WonChallenge.Subscribe(hear);
    bus.WonChallenge.Subscribe(hear);
    bus.NotifyWonChallenge(nullptr);
    EXPECT_EQ(heard, 2) << "a listener added twice hears each raise twice";
    // The round was started again above, so this false value comes from the won challenge and is
    // not left over from an earlier step.
    EXPECT_FALSE(bus.IsOnRoundStarted());
}

// The counter follows each action: 1 for work queued before the first connection, 2 for work run
// at once while connected, and 12 after the queued step of ten. Different step sizes show which
// action ran.
TEST(ShootingRangeGate, WorkQueuedDuringALaterDropRunsWhenTheConnectionReturns) {
    FakeStatus status;
    MetagameExecuteOnConnect gate(status);
    gate.SetEnabled(true);
    int runs = 0;
    gate.ExecuteOnConnect([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    status.Connect();
    EXPECT_EQ(runs, 1);
    gate.ExecuteOnConnect([&] { ++runs; });
    EXPECT_EQ(runs, 2) << "runs at once while connected";
    status.Drop();
    gate.ExecuteOnConnect([&] { runs += 10; });
    status.Connect();
    EXPECT_EQ(runs, 12) << "the first round of a later drop still starts";
    // A second drop and return would add ten again if the queue were not emptied once its work has
    // run.
    status.Drop();
    status.Connect();
    EXPECT_EQ(runs, 12) << "and each action runs once";

    // This gate is enabled only after work was handed to it, and the connection returns after
    // that. The unchanged total shows that enabling does not bring back work offered earlier; a
    // step of 100 would stand out.
    MetagameExecuteOnConnect off(status);
    status.Drop();
    off.ExecuteOnConnect([&] { runs += 100; });
    off.SetEnabled(true);
    status.Connect();
    EXPECT_EQ(runs, 12) << "work handed to a disabled gate is dropped";
}

/// The client and its flow over a scripted server, with an App for the preferences.
class ShootingRangeClient : public GameTest {
protected:
    void SetUp() override {
        // The App comes first because the fixture uses it for the preferences. Both cache keys are
        // then deleted, so a copy stored by an earlier test cannot answer in this one.
        CreateApp({.offline = true});
        Preferences::DeleteKey(ClientCache::keyChallenge);
        Preferences::DeleteKey(ClientCache::keyFreeChallengeAt);
    }

    // Declared before the client, whose handler is built on this object. Members are built in
    // declaration order and destroyed in reverse, so the communication outlives the handler held
    // by the client.
    ScriptedCommunication wire;
    ShootingRangeChallengeClient client{std::make_shared<Handler>(wire)};
};

// Separates two kinds of cached state. What the running client received from the server answers
// without a request, while a copy loaded from the preferences is used only after the server has
// failed to answer.
TEST_F(ShootingRangeClient, AFreshCacheAnswersAtOnceAndAStoredCopyOnlyStandsInWhileOffline) {
    // One answer brings both the ladder and the challenge, which is why the later GetChallenge can
    // be served without its own request. The pending collection flag is checked again after the
    // relaunch.
    wire.answers = {Ok(JsonValue::Object(
        {{"roundList", JsonValue::Parse(R"({"rounds": [{"number": 1}]})")},
         {"shootingRangeChallenge", JsonValue::Object({{"currentRoundNumber", 1}, {"isOnCollectPrizes", true}})}}))};
    int answers = 0;
    client.GetRounds([&](const ChallengePtr&, const RoundListPtr&) { ++answers; }, {});
    client.GetRounds([&](const ChallengePtr&, const RoundListPtr&) { ++answers; }, {});
    client.GetChallenge([&](const ChallengePtr&) { ++answers; }, {});
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(wire.routes.size(), 1u) << "the second and third come from the cache";
    client.SaveCache();

    // A new client over the same wire plays the restarted game: it shares the stored preferences
    // but none of the first client's memory.
    ShootingRangeChallengeClient relaunched(std::make_shared<Handler>(wire));
    relaunched.LoadCache();
    // One refusal for each of the three calls that follow. KVX-000 is not among the challenge's
    // own codes, so it counts as having no connection.
    wire.answers = {Refused("KVX-000"), Refused("KVX-000"), Refused("KVX-000")};
    ChallengePtr offline;
    relaunched.GetChallenge([&](const ChallengePtr& c) { offline = c; }, {});
    ASSERT_TRUE(offline) << "the stored copy answers once the server cannot";
    EXPECT_EQ(offline->CurrentRoundNumber, 1);
    std::string roundsError;
    relaunched.GetRounds({}, [&](const ErrorData& e) { roundsError = e.Code; });
    EXPECT_EQ(roundsError, "NoConnection") << "no round list is stored";
    std::vector<std::string> startErrors;
    relaunched.CanStartChallenge({}, [&](const ErrorData& e) { startErrors.push_back(e.Code); });
    // The wire refused with KVX-000, yet KVX-SRC-004 is reported. The start check falls back on
    // the stored copy, and that copy says prizes are still to be collected.
    EXPECT_EQ(startErrors, (std::vector<std::string>{"KVX-SRC-004"}));

    // Once the server answers, it is asked: the stored copy never stands in for it, nor does a round list kept from
    // before the copy was loaded.
    const JsonValue secondRound =
        Ok(JsonValue::Object({{"roundList", JsonValue::Parse(R"({"rounds": [{"number": 1}, {"number": 2}]})")},
                              {"shootingRangeChallenge", JsonValue::Object({{"currentRoundNumber", 2}})}}));
    wire.answers = {secondRound};
    // Taken just before the call, so the comparison counts the requests of this one call and does
    // not depend on how many came earlier.
    std::size_t asked = wire.routes.size();
    ChallengePtr online;
    relaunched.GetChallenge([&](const ChallengePtr& c) { online = c; }, {});
    EXPECT_EQ(wire.routes.size(), asked + 1);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->CurrentRoundNumber, 2);

    // The first client still has a ladder in memory from its own fetch. Loading the stored copy
    // over it must not let that older ladder answer the next GetRounds.
    client.LoadCache();
    wire.answers = {secondRound};
    asked = wire.routes.size();
    ChallengePtr withRounds;
    client.GetRounds([&](const ChallengePtr& c, const RoundListPtr&) { withRounds = c; }, {});
    EXPECT_EQ(wire.routes.size(), asked + 1);
    ASSERT_TRUE(withRounds);
    EXPECT_EQ(withRounds->CurrentRoundNumber, 2);
}

// Keeping the newest state must not depend on a listener. The first action succeeds with a state
// and the second is refused, so the test also shows that a refusal does not wipe the state already
// held.
TEST_F(ShootingRangeClient, ActionsMayBeSentWithoutCallbacksAndStillKeepTheLatestState) {
    wire.answers = {Ok(JsonValue::Object({{"shootingRangeChallenge", JsonValue::Object({{"currentRoundNumber", 3}})}})),
                    Refused("KVX-SRC-009")};
    client.GiveUp();
    client.CollectPrizes();
    EXPECT_EQ(wire.routes.size(), 2u);
    ChallengePtr cached;
    // Calls without an error callback as well. The answer list is empty by now, so a request would
    // be left waiting and `cached` would stay null.
    client.GetChallenge([&](const ChallengePtr& c) { cached = c; });
    EXPECT_EQ(wire.routes.size(), 2u) << "the give-up's answer was cached although nobody listened to it";
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->CurrentRoundNumber, 3);
}

// Covers the single-round events first and the end-of-run messages after them. The challenge given
// to the analytics is the state after the server's answer, so the round that was played has to be
// worked out from it.
TEST_F(ShootingRangeClient, AnalyticsTellTheRoundPlayedWhatWasAtStakeAndHowTheRunEnded) {
    ShootingRangeChallengeAnalytics analytics;
    // Builds a target with just the fields the events report; its prize is left as it is by
    // default.
    const auto target = [](TargetType type, int amount, float chance) {
        Target made;
        made.Type = type;
        made.Amount = amount;
        made.Chance = chance;
        return made;
    };
    // A chance of exactly one eighth is written with two decimals as the game writes every "0.00", half away from
    // zero: "0.13", not "0.12".
    const std::vector<Target> targets{target(TargetType::Gold, 100, 0.125F), target(TargetType::Gem, 5, 0.25F),
                                      target(TargetType::Loss, 0, 0.625F)};
    // A prize in round 3, the round after a free continue: the answer has moved the run on to round 4.
    ShootingRangeChallenge won;
    won.InteractionId = "run-7";
    won.CurrentChallengeNumber = 7;
    won.CurrentRoundNumber = 4;
    won.FreeContinueRound = 3;
    // With CurrentRoundNumber at 4 after a prize, the round played is 4 - 1 = 3. That equals
    // FreeContinueRound, so the completion event reports the free continue as used.
    analytics.LogRoundAdvance(won, targets[0], targets);
    analytics.LogRoundComplete(won, targets[0], targets, true);
    // A bomb in round 3 stays in round 3.
    ShootingRangeChallenge lost = won;
    lost.CurrentRoundNumber = 3;
    // Zero matches no round, so the bomb in round 3 is reported without a free continue.
    lost.FreeContinueRound = 0;
    analytics.LogHitBomb(lost, targets);
    analytics.LogRoundComplete(lost, targets[2], targets, false);

    const std::vector<JsonValue> completes = analytics::LoggedEvents("ShootingRangeRoundComplete");
    // The two completions come back in logging order, the prize first and the bomb second, and the
    // indices below rely on that.
    ASSERT_EQ(completes.size(), 2u);
    const JsonValue& prize = completes[0]["parameters"];
    EXPECT_EQ(prize["Round"].AsString(), "3");
    EXPECT_EQ(prize["HitTarget"].AsString(), "soft");
    EXPECT_EQ(prize["MatchCount"].AsString(), "7");
    EXPECT_EQ(prize["InteractionId"].AsString(), "run-7");
    EXPECT_EQ(prize["AutoShoot"].AsString(), "True");
    EXPECT_EQ(prize["UsedFreeContinue"].AsString(), "True");
    // The chances travel as JSON text inside a string parameter, so they need a second parse.
    // Targets are lettered by their position in the list: A is the gold, B the gems and C the
    // loss.
    const JsonValue chances = JsonValue::Parse(prize["PotentialPrizesWithChances"].AsString());
    EXPECT_EQ(chances["B"]["Type"].AsString(), "Gem");
    EXPECT_EQ(chances["B"]["Reward"].AsString(), "5");
    EXPECT_EQ(chances["B"]["Chance"].AsString(), "0.25");
    EXPECT_EQ(chances["A"]["Chance"].AsString(), "0.13");
    // 0.625 also lies exactly halfway between two decimals and is rounded away from zero to 0.63.
    EXPECT_EQ(chances["C"]["Chance"].AsString(), "0.63");
    const JsonValue& bomb = completes[1]["parameters"];
    EXPECT_EQ(bomb["Round"].AsString(), "3");
    EXPECT_EQ(bomb["HitTarget"].AsString(), "loss");
    EXPECT_EQ(bomb["UsedFreeContinue"].AsString(), "False");
    EXPECT_EQ(analytics::LoggedEvents("ShootingRangeRoundAdvance").back()["parameters"]["Round"].AsString(), "3");
    const JsonValue atStake = JsonValue::Parse(
        analytics::LoggedEvents("ShootingRangeHitBomb").back()["parameters"]["PotentialPrizes"].AsString());
    // The stakes are reported by currency: the gold target's 100 under "Soft" and the gem target's
    // 5 under "Hard". Kinds without a target are still present, as zero or as an empty list.
    EXPECT_EQ(atStake["Soft"].AsInt(), 100);
    EXPECT_EQ(atStake["Hard"].AsInt(), 5);
    EXPECT_EQ(atStake["Pvp"].AsInt(), 0);
    EXPECT_EQ(atStake["Weapons"].Size(), 0u);

    // The end of a run: its prizes in one transaction, whose id the catalogue message carries, and how it ended.
    struct End {
        bool wonLadder;
        bool gaveUp;
        const char* result;
        const char* gained;
    };
    // The three ways a run can end. All have 400 gold, 3 gems and 30 cash-back gems, so a won
    // ladder reports 3 + 30 = 33 hard currency while the other two report 3.
    const End ends[] = {{true, false, "WIN", R"({"Soft":400,"Hard":33})"},
                        {false, false, "CASH_OUT", R"({"Soft":400,"Hard":3})"},
                        {false, true, "LOSE", R"({"Soft":400,"Hard":3})"}};
    for (const End& end : ends) {
        // Each ending starts from a fresh copy of the won run, so changes made for one row do not
        // carry over to the next.
        ShootingRangeChallenge run = won;
        run.WonChallenge = end.wonLadder;
        run.ContinueCount = 2;
        run.AccumulatedPrizes.Gold = 400;
        run.AccumulatedPrizes.Gems = 3;
        run.AccumulatedPrizes.CashBackGems = 30;
        // Whether the run is a win or a cash-out is read from the challenge by LogCollectPrizes,
        // while a give-up has its own call. A losing end therefore depends on the method chosen,
        // not on a field.
        end.gaveUp ? analytics.LogGiveUp(run, targets) : analytics.LogCollectPrizes(run);
        const JsonValue message =
            analytics::LoggedEvents("catalog.games.karvex.ShootingRangeChallengeComplete").back()["parameters"];
        const JsonValue transaction =
            analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction").back()["parameters"];
        EXPECT_EQ(message["result"].AsString(), end.result);
        // The end message carries the current round as it stands, 4, whereas the events for a
        // single round above report the round just played, 3.
        EXPECT_EQ(message["round"].AsString(), "4") << end.result;
        EXPECT_EQ(message["continue_count"].AsString(), "2") << end.result;
        // The id differs from run to run, so the two messages are compared with each other. A
        // matching id links the ended run to the transaction that paid for it.
        EXPECT_EQ(message["economy_transaction_id"].AsString(), transaction["economy_transaction_id"].AsString());
        EXPECT_EQ(transaction["feature_name"].AsString(), "ShootingRangeChallenge.Reward");
        EXPECT_EQ(transaction["currency_gained"].AsString(), end.gained)
            << end.result << ": the diamonds of the continues come back only with the whole ladder";
    }
}

// Loading accepts the stored copy as a whole or not at all. The three texts are broken JSON, an
// object with a single member, and an array where an object is expected.
TEST_F(ShootingRangeClient, ADamagedStoredCopyIsIgnored) {
    for (const char* text : {"{not json", R"({"CurrentRoundNumber": 2})", "[]"}) {
        Preferences::SetString(ClientCache::keyChallenge, text);
        Preferences::SetString(ClientCache::keyFreeChallengeAt, "2026-01-01T00:00:00Z");
        ClientCache loaded;
        loaded.Load();
        EXPECT_FALSE(loaded.HasChallenge()) << text;
    }
    ShootingRangeChallenge good;
    // Here the challenge text is complete, written by the same conversion the cache uses, so the
    // missing date key alone causes the copy to be rejected.
    Preferences::SetString(ClientCache::keyChallenge, ChallengeToJson(good).Dump());
    Preferences::DeleteKey(ClientCache::keyFreeChallengeAt);
    ClientCache withoutDate;
    withoutDate.Load();
    EXPECT_FALSE(withoutDate.HasChallenge()) << "the date key belongs to the copy";
    // The date is kept in the round-trip form; any other form is no date of ours.
    Preferences::SetString(ClientCache::keyFreeChallengeAt, "2026-01-01 00:00:00");
    ClientCache otherDateForm;
    otherDateForm.Load();
    EXPECT_FALSE(otherDateForm.HasChallenge());
}

// Challenge and date are stored under two keys but treated as one record. Saving or clearing
// without a challenge touches neither, and clearing a loaded copy removes both.
TEST_F(ShootingRangeClient, SavingNothingAndClearingNothingLeaveTheKeysAlone) {
    Preferences::SetString(ClientCache::keyFreeChallengeAt, "2026-01-01T00:00:00.0000000Z");
    client.SaveCache();
    EXPECT_FALSE(Preferences::HasKey(ClientCache::keyChallenge)) << "no cached challenge, nothing written";
    ClientCache cache;
    // This cache has loaded nothing, so Clear has no copy to remove and leaves the date written
    // above in place.
    cache.Clear();
    EXPECT_TRUE(Preferences::HasKey(ClientCache::keyFreeChallengeAt)) << "a stray date key stays without its copy";

    auto challenge = std::make_shared<ShootingRangeChallenge>();
    // This is midnight UTC at the start of 2026. The exact comparison after reloading shows that
    // the date survives being written as text and read back.
    challenge->FreeChallengeAt = DateTime::FromUnixSeconds(1767225600);
    cache.SetChallenge(challenge);
    cache.Save();
    ClientCache relaunched;
    relaunched.Load();
    ASSERT_TRUE(relaunched.HasChallenge());
    EXPECT_EQ(relaunched.Challenge()->FreeChallengeAt, challenge->FreeChallengeAt);
    // A loaded copy is marked as persisted, so the client can tell it from a state that the server
    // gave during this session.
    EXPECT_TRUE(relaunched.IsUsingPersistedCache());
    relaunched.Clear();
    EXPECT_FALSE(Preferences::HasKey(ClientCache::keyChallenge));
    EXPECT_FALSE(Preferences::HasKey(ClientCache::keyFreeChallengeAt)) << "the two keys go together";
}

// Walks through the flow's handling of refusals: a callback, then an event that tells other flows
// what went wrong. A disabled flow must neither send requests nor pass on answers still under way.
TEST_F(ShootingRangeClient, TheFlowTranslatesRefusalsIntoEventsAndDropsAnswersOnceDisabled) {
    BroadcastMain bus;
    FakeStatus status;
    MetagameExecuteOnConnect gate(status);
    ClientFlow flow(client, bus, gate);
    // The gate is never enabled or connected here, yet the requests below still go out, so the
    // client flow does not wait for it in these calls.
    flow.SetEnabled(true);
    std::vector<std::string> events;
    bus.NotEnoughHardCurrency.Subscribe(
        [&](const ChallengePtr& c) { events.push_back("gems:" + std::to_string(c->StartChallengeCost)); });
    bus.NoServerConnection.Subscribe([&] { events.push_back("offline"); });
    bus.ErrorIsOnLosePrizes.Subscribe([&](const ChallengePtr&) { events.push_back("lose"); });

    // Two answers for one call: after the refusal the flow asks for the state, because the event
    // has to carry the price. The 25 in "gems:25" comes from this second answer.
    wire.answers = {Refused("KVX-SRC-003"), State(JsonValue::Object({{"startChallengeCost", 25}}))};
    flow.StartChallenge(true, false, {}, [&] { events.push_back("error"); });
    // The order matters too: the caller's error callback runs before the event, so a listener acts
    // after the caller has dealt with the refusal.
    EXPECT_EQ(events, (std::vector<std::string>{"error", "gems:25"}));

    events.clear();
    wire.answers = {Refused("KVX-SRC-005")};
    flow.ContinueChallengeAfterLose(false, true, {}, {});
    EXPECT_TRUE(events.empty()) << "a pending loss is the start's translation only";

    // KVX-500 is not a challenge code, so it turns into NoConnection and is raised as the offline
    // event.
    wire.answers = {Refused("KVX-500")};
    flow.GiveUp(true, {}, {});
    EXPECT_EQ(events, (std::vector<std::string>{"offline"}));

    events.clear();
    bool answered = false;
    flow.ChooseTarget(
        true, [&](const ChallengePtr&, const ChooseTargetData&) { answered = true; }, [&] { answered = true; });
    // The earlier answers are used up, so this request stays open and its handler can be called
    // after the flow has been disabled.
    ASSERT_EQ(wire.waiting.size(), 1u);
    flow.SetEnabled(false);
    wire.waiting[0](State(JsonValue::Object()));
    // Both callbacks set the same variable, so this rules out the error path as well as the
    // success path.
    EXPECT_FALSE(answered);
    const std::size_t sent = wire.routes.size();
    flow.StartChallenge(true, false, [&](const ChallengePtr&, const CostData&) { answered = true; });
    EXPECT_EQ(wire.routes.size(), sent) << "a disabled flow sends nothing";
}

}  // namespace
}  // namespace karvex::shootingrange

namespace karvex::shootingrange {
namespace {

class RecordingCurrencyShower final : public INotEnoughCurrencyPopupShower {
public:
    // Reports that nothing is showing, so a caller that checks first is not held back and a second
    // request for the popup is recorded too.
    bool IsShowing() const override { return false; }
    void Show(bool isContinue, std::int64_t amountNeeded) override { shown.emplace_back(isContinue, amountNeeded); }
    std::vector<std::pair<bool, std::int64_t>> shown;
};

// Keeps what the flow tells the shooting targets to do, without animation or delay. The calls that
// matter to a test are stored, and the others do nothing.
class RecordingTargets final : public ITargetStateSetter {
public:
    // Matches the four targets in each round that Rounds builds and the count in the scripted
    // answers.
    int NumberOfTargets() const override { return 4; }
    void StandUp(const Round& round) override { stood.push_back(round.Number); }
    void SetCanReceiveShot(bool) override {}
    void SetNumberOfTargets(int) override {}
    void SpinTarget(int) override {}
    // Called once for each target that gets a prize. The index alone is enough to show that
    // nothing was dealt, while the pair with the amount lets two deals be compared.
    void SetTargetPrize(int index, const Target& target) override {
        prizes.push_back(index);
        dealt.emplace_back(index, target.Amount);
    }
    void ClearTargetPrize(int) override {}
    void ShowWonPrize(int, float) override { ++turned; }
    void ShowNotWonPrizes(int, float) override {}
    void HideTargets(float) override {}

    std::vector<int> stood;
    std::vector<int> prizes;
    /// Each target's index with the amount it was given.
    std::vector<std::pair<int, int>> dealt;
    int turned = 0;
};

// Lets the flows be built and run without logging anything; the content of the events is checked
// against the real analytics in an earlier test.
class SilentAnalytics final : public IAnalytics {
public:
    void LogMissionStart(const ShootingRangeChallenge&, const CostData&) override {}
    void LogRoundAdvance(const ShootingRangeChallenge&, const Target&, const std::vector<Target>&) override {}
    void LogRoundComplete(const ShootingRangeChallenge&, const Target&, const std::vector<Target>&, bool) override {}
    void LogHitBomb(const ShootingRangeChallenge&, const std::vector<Target>&) override {}
    void LogPressContinue(const ShootingRangeChallenge&, const std::vector<Target>&) override {}
    void LogUseContinue(const ShootingRangeChallenge&, const CostData&, const std::vector<Target>&, float) override {}
    void LogCollectPrizes(const ShootingRangeChallenge&) override {}
    void LogGiveUp(const ShootingRangeChallenge&, const std::vector<Target>&) override {}
};

/// A ladder of that many rounds of four targets.
JsonValue Rounds(int count) {
    JsonValue list = JsonValue::Array();
    // Rounds are numbered from 1, as the server's state counts them, while their position in the
    // list starts at 0. Rounds(8) therefore ends with number 8 at index 7.
    for (int n = 1; n <= count; ++n) {
        JsonValue round = JsonValue::Parse(R"({"targets": [{"type": "gold", "amount": 10}, {"type": "loss"},
            {"type": "gems", "amount": 1}, {"type": "tokens", "amount": 5}]})");
        round.Set("number", n);
        list.Append(round);
    }
    return JsonValue::Object({{"rounds", list}});
}

/// The prizes of a run are its gold to collect.
struct GoldPrizes final : IRewardCreator {
    Reward CreateReward(const ShootingRangeChallenge& challenge) const override {
        // Takes the amount from the prizes to collect, not from the accumulated ones, so a payment
        // in a test can be traced to that part of the scripted state.
        return {.Gold = challenge.PrizesToCollect.Gold};
    }
};

/// Remembers each payment of gold.
struct PaidGold final : IRewardApplyer {
    // Adds an entry for each call instead of a running total, so a double payment shows up as a
    // second entry.
    void ApplyReward(const Reward& reward) override { paid.push_back(reward.Gold); }
    std::vector<std::int64_t> paid;
};

/// Flows over a client flow whose server answers are scripted.
class ShootingRangeFlows : public ShootingRangeClient {
protected:
    // The base part creates the App and clears the stored keys first. The gate is then enabled and
    // the connection raised before the flow is enabled, so work passed through the gate runs at
    // once in these tests.
    void SetUp() override {
        ShootingRangeClient::SetUp();
        gate.SetEnabled(true);
        status.Connect();
        flow.SetEnabled(true);
        // Counts how often the way out through the connection alert was requested; many tests
        // below judge a failure by this number.
        bus.NoServerConnection.Subscribe([this] { ++offline; });
    }

    // The order of these members matters: the gate refers to the status, and the flow to the
    // client, the bus and the gate, so each must be built before whatever uses it.
    BroadcastMain bus;
    FakeStatus status;
    MetagameExecuteOnConnect gate{status};
    ClientFlow flow{client, bus, gate};
    SilentAnalytics analytics;
    int offline = 0;
};

/// The prize popups of a player who closes each as soon as it shows.
struct ClosingRewards final : IRewardsPopupShower {
    bool IsShowing() const override { return false; }
    // Raises the dismissal from inside Show, so the flow's next step runs before Show returns. The
    // whole collection then finishes within the notification that started it.
    void Show(const Reward&) override { Dismissed(); }
};

struct ClosingWon final : IWonChallengePopupShower {
    bool IsShowing() const override { return false; }
    void Show() override { Dismissed(); }
};

// A refusal for lack of gems reaches the popup through the bus with the price of the refused
// action. The two prices differ, 25 and 15, so taking the wrong one would be seen.
TEST_F(ShootingRangeFlows, TheStoreIsAskedForThePriceOfWhatWasRefused) {
    RecordingCurrencyShower shower;
    FlowNotEnoughCurrency currency(bus, shower);
    currency.Run();
    wire.answers = {Refused("KVX-SRC-003"),
                    State(JsonValue::Object({{"startChallengeCost", 25},
                                             {"continueCost", 15},
                                             {"accumulatedPrizes", JsonValue::Object({{"gold", 400}})}}))};
    flow.StartChallenge(true, false, {});
    // A new client starts without a cached state, so the second refusal is followed by a fetch of
    // the second script. It shares the bus, so the same popup recorder hears both flows.
    ShootingRangeChallengeClient second(std::make_shared<Handler>(wire));
    ClientFlow continuing(second, bus, gate);
    continuing.SetEnabled(true);
    wire.answers = {Refused("KVX-SRC-012"),
                    State(JsonValue::Object({{"startChallengeCost", 25},
                                             {"continueCost", 15},
                                             {"isOnLoseChallenge", true},
                                             {"accumulatedPrizes", JsonValue::Object({{"gold", 400}})}}))};
    continuing.ContinueChallengeAfterLose(false, true, {});
    EXPECT_EQ(shower.shown, (std::vector<std::pair<bool, std::int64_t>>{{false, 25}, {true, 15}}))
        << "a refused start asks for the start's price even with prizes won, a continue for the continue's";
}

// The popup needs the number of the ladder's last round, which the state alone lacks, so the flow
// fetches the ladder before showing it. The second half checks that a failed confirmation still
// gives the player a way on.
TEST_F(ShootingRangeFlows, TheLosePopupNamesTheLaddersLastRoundAndARefusedConfirmationLeadsBackOut) {
    NullObjectGamePausedStateChanger pause;
    NullObjectLosePrizesFeedbackShower feedback;
    // Remembers whether it is open, how often it was opened and which round count it was given.
    // Unlike the popups that close themselves, it stays up until it is dismissed.
    struct Popup final : ILosePrizesPopupShower {
        bool IsShowing() const override { return showing; }
        void Show(const ChallengePtr& challenge) override {
            showing = true;
            ++shows;
            lastRound = challenge->RoundCount;
        }
        void Dismiss() override {
            showing = false;
            Dismissed();
        }
        bool showing = false;
        int shows = 0;
        int lastRound = 0;
    } popup;
    FlowLosePrizes lose(flow, bus, analytics, pause, popup, feedback);
    lose.Run();
    // The server's state has no round count: the ladder gives it.
    bus.NotifyErrorIsOnLosePrizes(std::make_shared<ShootingRangeChallenge>());
    bus.NotifyErrorIsOnLosePrizes(std::make_shared<ShootingRangeChallenge>());
    EXPECT_FALSE(popup.showing) << "not before the ladder is known";
    ASSERT_EQ(wire.waiting.size(), 1u) << "one fetch for both";
    // Answers the open request by hand. The ladder has eight rounds and the challenge has no count
    // of its own, so the 8 checked below can only come from the ladder.
    wire.waiting.front()(
        Ok(JsonValue::Object({{"roundList", Rounds(8)}, {"shootingRangeChallenge", JsonValue::Object()}})));
    ASSERT_TRUE(popup.showing);
    EXPECT_EQ(popup.shows, 1);
    EXPECT_EQ(popup.lastRound, 8);
    wire.answers = {Refused("KVX-SRC-014")};
    // Raises the button's event directly. The flow then asks the server to confirm the loss and
    // gets a refusal with a challenge code, which must still raise the connection alert.
    popup.LosePrizesPressed();
    EXPECT_EQ(offline, 1) << "a challenge code would otherwise leave the level standing still";
}

// Paying and confirming are separate steps, and the confirmation can fail after the payment. The
// test checks that the payment stands and that a repeated attempt confirms without paying again.
TEST_F(ShootingRangeFlows, ThePrizesArePaidOnceAndARefusedConfirmationLeadsBackOut) {
    GoldPrizes creator;
    PaidGold applyer;
    ClosingRewards rewards;
    ClosingWon won;
    FlowCollectPrizes collect(flow, bus, analytics, creator, applyer, rewards, won);
    collect.Run();
    int collected = 0;
    bus.PrizesCollected.Subscribe([&](const ChallengePtr&) { ++collected; });
    const JsonValue waiting =
        JsonValue::Object({{"isOnCollectPrizes", true}, {"prizesToCollect", JsonValue::Object({{"gold", 800}})}});
    // The same state after payment, with the prizes marked as collected. Scripted second, it lets
    // the flow go from paying to confirming.
    JsonValue paid = waiting;
    paid.Set("prizesToCollect", JsonValue::Object({{"gold", 800}, {"collected", true}}));
    // In order: 800 gold is waiting, the server marks it as collected, and the confirmation is
    // refused. The payment is made once and the end of the collection is not announced.
    wire.answers = {State(waiting), State(paid), Refused("KVX-SRC-011")};
    bus.NotifyGiveUpChallenge(std::make_shared<ShootingRangeChallenge>());
    EXPECT_EQ(applyer.paid, (std::vector<std::int64_t>{800}));
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(offline, 1) << "a refused confirmation would otherwise leave the level with no way out";

    // Asked again, the server has paid already: only the confirmation is sent, and nothing is paid twice.
    wire.answers = {State(JsonValue::Object())};
    bus.NotifyErrorIsOnCollectPrizes(std::make_shared<ShootingRangeChallenge>());
    EXPECT_EQ(applyer.paid.size(), 1u);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(wire.routes.back().ends_with(".confirmCollectPrizes")) << wire.routes.back();
}

// The same failure is treated in two ways, depending on what started the collection: silently at
// startup, with the alert after a give-up, because the player is then waiting in the level.
TEST_F(ShootingRangeFlows, ACollectionThatCannotReachTheServerRaisesTheAlertOnlyWhenTheRunEnds) {
    GoldPrizes creator;
    PaidGold applyer;
    ClosingRewards rewards;
    ClosingWon won;
    FlowCollectPrizes collect(flow, bus, analytics, creator, applyer, rewards, won);
    collect.Run();
    // A collection left pending by an earlier game is looked at quietly when the root starts.
    const auto pending = std::make_shared<ShootingRangeChallenge>();
    pending->IsOnCollectPrizes = true;
    wire.answers = {Refused("KVX-000")};
    // Stands for the start of the screen, with a state that still has prizes to collect. The
    // refusal leaves no trace, so the player is not met by an alert for something not asked for.
    collect.AfterRun(pending);
    EXPECT_EQ(offline, 0);
    // A give-up whose collection finds the server gone leads out through the connection alert.
    wire.answers = {Refused("KVX-000")};
    bus.NotifyGiveUpChallenge(std::make_shared<ShootingRangeChallenge>());
    EXPECT_EQ(offline, 1);
    EXPECT_TRUE(applyer.paid.empty());
}

// The order checked is: pay, show the congratulations, then show the rewards. If payment waited
// for the popup to close, quitting while it shows would leave the device without prizes the server
// has already given.
TEST_F(ShootingRangeFlows, AWonLaddersPrizesArePaidAsTheServerPaysThemBeforeTheCongratulationsClose) {
    GoldPrizes creator;
    PaidGold applyer;
    struct Rewards final : IRewardsPopupShower {
        bool IsShowing() const override { return false; }
        void Show(const Reward&) override { ++shown; }
        int shown = 0;
    } rewards;
    // The congratulations stay up: the game may end while they show.
    struct Won final : IWonChallengePopupShower {
        bool IsShowing() const override { return showing; }
        void Show() override { showing = true; }
        bool showing = false;
    } won;
    FlowCollectPrizes collect(flow, bus, analytics, creator, applyer, rewards, won);
    collect.Run();
    const JsonValue waiting = JsonValue::Object(
        {{"isOnCollectPrizes", true}, {"wonChallenge", true}, {"prizesToCollect", JsonValue::Object({{"gold", 900}})}});
    JsonValue paid = waiting;
    paid.Set("prizesToCollect", JsonValue::Object({{"gold", 900}, {"collected", true}}));
    // Just two answers, so a further request would be left waiting. The checks below depend on the
    // payment and the popups, not on a confirmation.
    wire.answers = {State(waiting), State(paid)};
    bus.NotifyWonChallenge(std::make_shared<ShootingRangeChallenge>());
    ASSERT_TRUE(won.showing);
    EXPECT_EQ(rewards.shown, 0);
    EXPECT_EQ(applyer.paid, (std::vector<std::int64_t>{900})) << "paid before the congratulations are closed";
    // This popup has no method for closing, so the test clears the flag and raises the event in
    // the same order a closing popup would.
    won.showing = false;
    won.Dismissed();
    EXPECT_EQ(rewards.shown, 1);
    EXPECT_EQ(applyer.paid.size(), 1u) << "the rewards popup only shows what was paid";
}

/// The main and info popups as the entry flows see them; the buttons are pressed by raising their events.
struct RecordingPopups final : IMainPopupShower {
    // Writes into the list of the main popup through a pointer, so openings of both popups end up
    // in one sequence and their order can be compared.
    struct Info final : IInfoPopupShower {
        bool IsShowing() const override { return showing; }
        void ShowAtFirstView(const ChallengePtr&) override { Show("info+start"); }
        void ShowDefault(const ChallengePtr&) override { Show("info"); }
        void Dismiss() override { showing = false; }
        void Show(const char* what) {
            // A call while it is already open is not recorded. An entry in the list therefore
            // means that the popup really opened, and a second entry needs a close in between.
            if (showing) return;
            showing = true;
            shown->push_back(what);
        }
        bool showing = false;
        std::vector<std::string>* shown = nullptr;
    };

    // Links the inner popup to this object's own list. A copy would keep pointing at the list of
    // the object it was copied from, so the tests use it in place.
    RecordingPopups() { info.shown = &shown; }
    bool IsShowing() const override { return showing; }
    void ShowAtFirstView(const ChallengePtr&) override { Show("first"); }
    void ShowAtStartChallenge(const ChallengePtr&) override { Show("start"); }
    void ShowAtContinueChallenge(const ChallengePtr&) override { Show("continue"); }
    void Dismiss() override { showing = false; }
    void Show(const char* what) {
        if (showing) return;
        showing = true;
        shown.push_back(what);
    }
    /// The back key: the popup closes without its close button.
    void Back() { showing = false; }

    bool showing = false;
    Info info;
    std::vector<std::string> shown;
};

// Each press of the pin starts one popup sequence: first view, new run or interrupted run. Events
// from the shared popups must reach the sequence now running and not one left over from an earlier
// press.
TEST_F(ShootingRangeFlows, EachPopupSequenceAnswersOnlyItsOwnButtonsAndANewPressTakesOverAfterTheBackKey) {
    IPinPressNotifier pin;
    IPopupStartChallengeNotifier start;
    RecordingPopups popups;
    FlowStartChallengePopups entry(flow, bus, analytics, pin, start, popups, popups.info);
    entry.Run();
    int closed = 0;
    bus.ChallengePopupClosed.Subscribe([&] { ++closed; });
    const auto press = [&](const JsonValue& state) {
        // Once the client holds the ladder and a state it answers from them: a start check, which always asks the
        // server, makes the case's state the latest one it holds.
        wire.answers = {State(state)};
        client.CanStartChallenge({}, {});
        const JsonValue answer = JsonValue::Object({{"roundList", Rounds(8)}, {"shootingRangeChallenge", state}});
        // The same answer twice, so the press is covered however many requests it needs. Answers
        // left unused are discarded by the next assignment to the list.
        wire.answers = {Ok(answer), Ok(answer)};
        pin.PinPressed();
    };
    const JsonValue played = JsonValue::Object({{"currentChallengeNumber", 3}});
    const JsonValue interrupted =
        JsonValue::Object({{"currentChallengeNumber", 3}, {"isOnChallenge", true}, {"currentRoundNumber", 4}});
    struct Case {
        const char* name;
        JsonValue state;
        std::vector<std::string> shown;
    };
    // The choice follows a priority: a player with no challenge played gets the first view even
    // during a run. Otherwise a run in progress is offered to continue, unless its round, such as
    // 9, lies beyond the eight of the ladder.
    const Case cases[] = {
        {"never played, even with a run under way",
         JsonValue::Object({{"currentChallengeNumber", 0}, {"isOnChallenge", true}, {"currentRoundNumber", 2}}),
         {"first"}},
        {"a run past the ladder's end is a new one",
         JsonValue::Object({{"currentChallengeNumber", 3}, {"isOnChallenge", true}, {"currentRoundNumber", 9}}),
         {"start"}},
        {"an interrupted run", interrupted, {"continue"}},
    };
    for (const Case& c : cases) {
        popups.shown.clear();
        press(c.state);
        EXPECT_EQ(popups.shown, c.shown) << c.name;
        // The event stands for the close button. The flow itself has to dismiss the popup, because
        // raising the event does not change the popup's flag.
        popups.ClosePressed();
        EXPECT_FALSE(popups.showing) << c.name;
    }
    EXPECT_EQ(closed, 3) << "closing the main popup always tells";

    // New run: info, then its close reopens the offer without telling that the popups closed.
    popups.shown.clear();
    closed = 0;
    press(played);
    popups.InfoPressed();
    popups.info.ClosePressed();
    // The second "start" is recorded only if the offer had been closed when the rules opened,
    // since an open popup ignores Show. The list thus also shows that the two are never stacked.
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"start", "info", "start"}));
    EXPECT_EQ(closed, 0);
    popups.TapToContinuePressed();
    EXPECT_EQ(popups.shown.size(), 3u) << "only the first view taps to continue";

    // The back key leaves the offer without its close: the next press is an interrupted run, and the rules'
    // close must reopen the continue offer rather than the new run's.
    popups.Back();
    popups.shown.clear();
    press(interrupted);
    popups.InfoPressed();
    popups.info.ClosePressed();
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"continue", "info", "continue"}));
    popups.ClosePressed();
    // Had the abandoned new-run sequence still been listening, it would have answered this close
    // too and the count would be 2.
    EXPECT_EQ(closed, 1) << "one sequence answers the close";

    // First view: tap to continue tells and opens the rules with their start; their close tells again.
    popups.shown.clear();
    closed = 0;
    press(JsonValue::Object({{"currentChallengeNumber", 0}}));
    popups.TapToContinuePressed();
    popups.info.ClosePressed();
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"first", "info+start"}));
    // One for the tap that leaves the first view and one for closing the rules.
    EXPECT_EQ(closed, 2);

    // The lost connection closes whatever shows, and the sequence stops listening.
    press(played);
    popups.InfoPressed();
    bus.NotifyShowedAlertNoServerConnection();
    EXPECT_FALSE(popups.info.showing);
    popups.shown.clear();
    popups.info.ClosePressed();
    EXPECT_TRUE(popups.shown.empty()) << "a closed sequence reopens nothing";
    // After Finish the pin is no longer listened to, so a press that would normally open the offer
    // shows nothing.
    entry.Finish();
    press(played);
    EXPECT_TRUE(popups.shown.empty());
}

// Numbers from the server are checked before they are used as list positions. A round beyond the
// ladder and a chosen target beyond the list both lead to the connection alert, with the targets
// left alone.
TEST_F(ShootingRangeFlows, ImpossibleRoundsAndChoicesAreNeverIndexed) {
    RecordingTargets targets;
    FlowSetupTargets setup(flow, bus, analytics, targets);
    setup.Run();
    const JsonValue state = JsonValue::Object({{"currentRoundNumber", 9}, {"isOnChallenge", true}});
    // The flow needs the number of targets first and the ladder second. The ladder has three
    // rounds while the challenge is in round 9, so there is no round to stand up.
    wire.answers = {Ok(JsonValue::Object({{"numberOfTargets", 4}})),
                    Ok(JsonValue::Object({{"roundList", Rounds(3)}, {"shootingRangeChallenge", state}}))};
    auto past = std::make_shared<ShootingRangeChallenge>();
    past->CurrentRoundNumber = 9;
    bus.NotifyRoundStarted(past);
    EXPECT_TRUE(targets.stood.empty());
    EXPECT_EQ(offline, 1) << "a round past the ladder";

    auto first = std::make_shared<ShootingRangeChallenge>();
    first->CurrentRoundNumber = 1;
    // The ladder from the first attempt is still held by the client, so this round needs only the
    // number of targets.
    wire.answers = {Ok(JsonValue::Object({{"numberOfTargets", 4}}))};
    bus.NotifyRoundStarted(first);
    EXPECT_EQ(targets.stood, (std::vector<int>{1}));
    wire.answers = {Ok(JsonValue::Object(
        {{"chooseTargetData", JsonValue::Parse(R"({"chosenTargetIndex": 7, "targets": [{"type": "gold"}]})")},
         {"shootingRangeChallenge", state}}))};
    // Target 2 is hit, but the answer names index 7 in a list with one entry. No prize is set, not
    // even on the target that was hit.
    targets.TargetReceivedShot(TargetInfo{2, false});
    EXPECT_TRUE(targets.prizes.empty());
    EXPECT_EQ(targets.turned, 0);
    EXPECT_EQ(offline, 2) << "a chosen target outside the list";
}

// Covers both halves of the deal: the hit target gets the prize the server chose, and the
// remaining prizes are spread over the other targets using the game's shared random source.
TEST_F(ShootingRangeFlows, TheOtherPrizesAreDealtFromTheGamesRandomSource) {
    RecordingTargets targets;
    FlowSetupTargets setup(flow, bus, analytics, targets);
    setup.Run();
    const JsonValue state = JsonValue::Object({{"currentRoundNumber", 2}, {"isOnChallenge", true}});
    const JsonValue choice = JsonValue::Parse(R"({"chosenTargetIndex": 1, "targets": [{"type": "gold", "amount": 10},
        {"type": "gold", "amount": 20}, {"type": "gold", "amount": 30}, {"type": "gold", "amount": 40}]})");
    auto round = std::make_shared<ShootingRangeChallenge>();
    round->CurrentRoundNumber = 1;
    wire.answers = {Ok(JsonValue::Object({{"numberOfTargets", 4}})),
                    Ok(JsonValue::Object({{"roundList", Rounds(3)}, {"shootingRangeChallenge", state}}))};
    // Plays one round from its start to the shot and returns the prizes in the order they were
    // dealt. The choice is appended after the round has started, so it becomes the answer to the
    // shot.
    const auto deal = [&] {
        targets.dealt.clear();
        bus.NotifyRoundStarted(round);
        wire.answers.push_back(
            Ok(JsonValue::Object({{"chooseTargetData", choice}, {"shootingRangeChallenge", state}})));
        targets.TargetReceivedShot(TargetInfo{3, false});
        // Prepares the next deal. The ladder is known by then, so only the number of targets is
        // needed, unlike the first deal, which had both answers scripted.
        wire.answers = {Ok(JsonValue::Object({{"numberOfTargets", 4}}))};
        return targets.dealt;
    };
    Random::Seed(17);
    const std::vector<std::pair<int, int>> first = deal();
    ASSERT_EQ(first.size(), 4U);
    // The server chose index 1, worth 20, and the shot hit target 3, so the first pair is target 3
    // with amount 20.
    EXPECT_EQ(first[0], std::make_pair(3, 20)) << "the hit target shows the chosen prize";
    // Keeps the state of the shared source right after the first deal, before the reseeding below
    // resets it.
    const RandomSource after = Random::Source();
    Random::Seed(17);
    EXPECT_EQ(deal(), first) << "the same seed deals the same prizes";
    RandomSource fresh(17);
    RandomSource drawn = after;
    // Had the deal drawn nothing, the source would still be in its freshly seeded state and both
    // would give the same next bits.
    EXPECT_NE(fresh.NextBits(), drawn.NextBits()) << "the deal draws from the game's source";
}

}  // namespace
}  // namespace karvex::shootingrange

namespace karvex::shootingrange {
namespace {

// The device only mirrors balances that the server has already changed. The test covers a charge
// larger than the local balance, a payout with returned gems, and a weapon that must not be
// granted twice.
TEST_F(ShootingRangeClient, TheDeviceMirrorsChargesAndPayoutsAndNeverGoesBelowNoGems) {
    App::User().SetHardCurrency(5);
    CostApplyer costs(*App::Instance(), TopBarReference(), false);
    bool finished = false;
    // 5 - 20 would be -15, so the mirror stops at 0, and the callback still runs because the
    // charge itself has been made.
    costs.Apply({20}, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(App::User().HardCurrency(), 0) << "the server charged; the mirror stops at nothing";

    ShootingRangeChallenge won;
    won.AccumulatedPrizes.Gems = 40;
    won.PrizesToCollect.Gems = 50;
    won.PrizesToCollect.Gold = 1000;
    won.PrizesToCollect.PvpTokens = 3;
    const Reward reward = RewardCreator().CreateReward(won);
    EXPECT_EQ(reward.Gems, 40);
    // The returned gems are the difference between what is to be collected and what was won: 50 -
    // 40 = 10.
    EXPECT_EQ(reward.CashBackGems, 10);
    const std::int64_t gold = App::User().SoftCurrency();
    RewardApplyer().ApplyReward(reward);
    // The balance was 0 after the charge, so 40 won and 10 returned make 50.
    EXPECT_EQ(App::User().HardCurrency(), 50);
    // Gold is scaled by the store's multiplier and cut to a whole number, so the expected value is
    // built the same way instead of being fixed at 1000.
    EXPECT_EQ(App::User().SoftCurrency(),
              gold + static_cast<std::int64_t>(1000 * App::IapSoftCurrencyMultiplier().GetMultiplier()));

    // A weapon is granted once: one already owned stays at one, and an id the inventory lacks is passed over.
    auto* condor = dynamic_cast<weapons::WeaponData*>(App::User().Inventory().FindUniqueId("Condor").Get());
    ASSERT_TRUE(condor);
    Reward weapons;
    weapons.WeaponIds = {"Condor", "NoSuchWeapon"};
    // Sets the weapon to not owned, whatever the inventory starts with, so the first grant is
    // visible as a change from 0 to 1.
    condor->SetAmount(0);
    RewardApplyer().ApplyReward(weapons);
    EXPECT_EQ(condor->Amount(), 1);
    RewardApplyer().ApplyReward(weapons);
    EXPECT_EQ(condor->Amount(), 1) << "an owned weapon is not counted twice";
}

/// A clock that the test sets, validated or not.
struct SetClock : core::NaiveAppDateTime {
    bool validated = true;

    // Installs itself as the clock that TrustedClock consults, so declaring the object is enough
    // and a test can then switch `validated` between cases.
    SetClock() { core::TrustedClock::Set(this); }
    bool Validated() const override { return validated; }
};

// The pin counts down only when a free start lies ahead, no run or loss is open and the clock is
// validated. In the other cases the finish time is MinValue and only the message differs.
TEST_F(ShootingRangeFlows, ThePinTimerNamesTheNextFreeStartOrTheRunAndOnlyATrustedClockCountsDown) {
    struct Pin final : IPinSetter {
        void SetActive(bool isActive) override { active = isActive; }
        void SetTimerFinishAt(DateTime timerFinishAt, const std::string& timerFinishMessage) override {
            finishAt = timerFinishAt;
            message = timerFinishMessage;
        }
        bool active = false;
        DateTime finishAt;
        // Starts with a text no case expects, so the refused case, which expects an empty message,
        // shows that the flow really set it.
        std::string message = "unset";
    };
    SetClock clock;
    const DateTime freeAt = DateTime::FromUnixSeconds(1'900'000'000);
    const auto text = [](const char* key) { return localization::Localization::Get(key); };
    struct Case {
        const char* name;
        JsonValue answer;
        bool validated;
        bool active;
        DateTime finishAt;
        std::string message;
    };
    const Case cases[] = {
        {"a new run waits for its free start", State(JsonValue::Object({{"unixFreeChallengeAt", 1'900'000'000}})), true,
         true, freeAt, text(FlowSetupPin::keyNewChallengeTimerFinishMessage)},
        {"a free start is there now",
         State(JsonValue::Object({{"unixFreeChallengeAt", 1'900'000'000}, {"hasFreeChallenge", true}})), true, true,
         DateTime::MinValue(), text(FlowSetupPin::keyNewChallengeTimerFinishMessage)},
        {"a run under way", State(JsonValue::Object({{"unixFreeChallengeAt", 1'900'000'000}, {"isOnChallenge", true}})),
         true, true, DateTime::MinValue(), text(FlowSetupPin::keyContinueChallengeTimerFinishMessage)},
        {"a loss waiting", State(JsonValue::Object({{"isOnLoseChallenge", true}})), true, true, DateTime::MinValue(),
         text(FlowSetupPin::keyContinueChallengeTimerFinishMessage)},
        {"an untrusted clock", State(JsonValue::Object({{"unixFreeChallengeAt", 1'900'000'000}})), false, true,
         DateTime::MinValue(), ToUpper(text(FlowSetupPin::keyInvalidTimeMessage))},
        {"no answer", Refused("KVX-500"), true, false, DateTime::MinValue(), ""},
    };
    // Makes sure the upper-cased text differs from the original; otherwise the untrusted clock
    // case could not show that the flow changes the case.
    ASSERT_NE(text(FlowSetupPin::keyInvalidTimeMessage), ToUpper(text(FlowSetupPin::keyInvalidTimeMessage)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.validated = c.validated;
        // A new client for each case, because one that has received a state answers from its
        // memory and would give the previous row's state.
        ShootingRangeChallengeClient fresh(std::make_shared<Handler>(wire));
        ClientFlow pinFlow(fresh, bus, gate);
        pinFlow.SetEnabled(true);
        Pin pin;
        FlowSetupPin setup(pinFlow, bus, pin);
        setup.Run();
        wire.answers = {c.answer, c.answer};
        // Passes no challenge, so the flow has to ask the server for the state, which is where the
        // scripted answer comes in.
        setup.AfterRun(nullptr);
        EXPECT_EQ(pin.active, c.active);
        EXPECT_EQ(pin.finishAt, c.finishAt);
        EXPECT_EQ(pin.message, c.message);
        // The bus belongs to the fixture and outlives this round of the loop, while the pin and
        // the flows do not, so the flow stops listening before they are destroyed.
        setup.Finish();
    }
}

// The flow remembers whether it opened the dialog itself. Only then does a closing end the run,
// and only once, since the same dialog may be opened from elsewhere.
TEST_F(ShootingRangeFlows, TheConnectionAlertOpensOnceForABurstAndOnlyItsOwnClosingEndsTheRun) {
    struct Alert final : INoServerConnectionPopupShower {
        bool IsShowing() const override { return showing; }
        void Show() override {
            showing = true;
            ++shows;
        }
        // Clears the flag before raising the event and raises it even when the dialog is not open,
        // so the test can send closings the flow has to ignore.
        void Close() {
            showing = false;
            Dismissed();
        }
        bool showing = false;
        int shows = 0;
    } alert;
    FlowNoServerConnection flowAlert(bus, alert);
    flowAlert.Run();
    int ended = 0;
    bus.ShowedAlertNoServerConnection.Subscribe([&] { ++ended; });
    alert.Close();
    EXPECT_EQ(ended, 0) << "a closing of a dialog that the flow did not open";
    bus.NotifyNoServerConnection();
    bus.NotifyNoServerConnection();
    EXPECT_EQ(alert.shows, 1);
    alert.Close();
    // The second closing finds the flow no longer waiting for one, so the end of the run is
    // announced once.
    alert.Close();
    EXPECT_EQ(ended, 1);
    // Opens the dialog again and finishes the flow while it is showing. The closing that follows
    // would count as the flow's own if Finish did not stop it listening.
    bus.NotifyNoServerConnection();
    flowAlert.Finish();
    alert.Close();
    EXPECT_EQ(ended, 1) << "a finished flow ends nothing";
}

}  // namespace
}  // namespace karvex::shootingrange
