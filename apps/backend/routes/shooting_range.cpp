// The shooting range: a ladder of prize rounds whose every outcome the stand-in decides. Each player's run is kept in
// features["shootingRange"]; the ladder and the prices are content/backend/shooting_range.json. A shot draws one of the
// round's targets by its chance, unless records["shootingRangeDraws"][userId] holds a list of target types, whose
// first entry then names the type drawn (a test's way to choose a prize or the loss).
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "shootingRange";
constexpr const char* DrawsKind = "shootingRangeDraws";

JsonValue Rules(World& world) {
    return world.Content("backend/shooting_range.json");
}

int RoundCount(World& world) {
    return static_cast<int>(Rules(world)["rounds"].Size());
}

// What a run gathers shot by shot. It differs from the collection below: skins are a count here,
// and the gems that a full win would give back are held apart from the gems won.
JsonValue EmptyPrizes() {
    return JsonValue::Object({{"gold", 0},
                              {"gems", 0},
                              {"pvpTokens", 0},
                              {"skins", 0},
                              {"cashBackGems", 0},
                              {"weaponPrizes", JsonValue::Array()}});
}

// What waits for the player once a run has stopped. "collected" separates the two steps that
// follow: false until CollectPrizes has paid out, true until ConfirmCollectPrizes clears the run.
JsonValue EmptyCollection() {
    return JsonValue::Object({{"gold", 0},
                              {"gems", 0},
                              {"pvpTokens", 0},
                              {"weaponPrizes", JsonValue::Array()},
                              {"skinIds", JsonValue::Array()},
                              {"collected", false}});
}

// The reference is to the state kept with the player, so each Set on it changes the player at
// once. The flags make up the run's phase: "onChallenge" alone is a run in play, "onChallenge"
// with "onLose" is a loss waiting to be continued or confirmed, "onCollect" is a stopped run whose
// prizes wait, and none of them means that a new run can start.
JsonValue& StateOf(Player& player) {
    JsonValue& state = player.features[Feature];
    if (!state.IsObject()) {
        state = JsonValue::Object({{"challengeNumber", 0},
                                   {"completed", 0},
                                   {"round", 0},
                                   {"onChallenge", false},
                                   {"onCollect", false},
                                   {"onLose", false},
                                   {"won", false},
                                   {"continueCount", 0},
                                   {"gemsSpentOnContinuing", 0},
                                   {"freeChallengeAt", 0},
                                   {"startedFree", false},
                                   {"restored", false},
                                   {"usedAds", false},
                                   {"usedAdsContinue", false},
                                   {"freeContinueAt", 0},
                                   {"freeContinueRound", 0},
                                   {"shots", 0},
                                   {"accumulated", EmptyPrizes()},
                                   {"collect", EmptyCollection()}});
    }
    return state;
}

/// A run that has ended, collected or lost: no round, and no prizes gathered or waiting.
void ClearRun(JsonValue& state) {
    // The phase flags are left to the caller. The run's counters, such as "continueCount", stay
    // until StartChallenge resets them, and "shots", "completed" and the times of the free offers
    // outlast the run.
    state.Set("round", 0);
    state.Set("accumulated", EmptyPrizes());
    state.Set("collect", EmptyCollection());
}

// The price of the next continue, by the number already made in this run. With costs of 10, 20 and
// 30, the first three continues cost those and each later one 30. Without a price list a continue
// costs nothing.
int ContinueCost(World& world, const JsonValue& state) {
    const std::vector<JsonValue> costs = Rules(world)["continueCosts"].Items();
    if (costs.empty()) return 0;
    const auto index =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, state["continueCount"].AsInt())), costs.size() - 1);
    return costs[index].AsInt();
}

bool HasFreeChallenge(World& world, const JsonValue& state) {
    // The time starts at 0 in a new state, so a player's first challenge is free.
    return world.UnixNow() >= state["freeChallengeAt"].AsInt64();
}

/// The ladder as the game reads it: rounds numbered from 1.
JsonValue RoundList(World& world) {
    JsonValue rounds = JsonValue::Array();
    int number = 0;
    for (const JsonValue& round : Rules(world)["rounds"].Items()) {
        // The number is the place in the content file's list, counted from 1. ChooseTarget finds
        // the round by the same count, so the order in the file is the order of play.
        rounds.Append(JsonValue::Object({{"number", ++number},
                                         {"isBonus", round["isBonus"].AsBool()},
                                         {"isJackpot", round["isJackpot"].AsBool()},
                                         {"targets", round["targets"]}}));
    }
    return JsonValue::Object({{"rounds", rounds}});
}

// The run as the game sees it, put together from the kept state and the rules. "interactionId" is
// not among the fields StateOf begins with; the first start adds it.
JsonValue Metadata(World& world, Player& player) {
    JsonValue& state = StateOf(player);
    const JsonValue rules = Rules(world);
    return JsonValue::Object({
        {"interactionId", state["interactionId"].AsString()},
        {"currentChallengeNumber", state["challengeNumber"].AsInt()},
        {"unixFreeChallengeAt", state["freeChallengeAt"].AsInt64()},
        {"unixFreeContinueAt", state["freeContinueAt"].AsInt64()},
        {"startChallengeCost", rules["startChallengeCost"].AsInt()},
        {"continueCost", ContinueCost(world, state)},
        {"continueCount", state["continueCount"].AsInt()},
        {"currentRoundNumber", state["round"].AsInt()},
        {"completedChallenges", state["completed"].AsInt()},
        {"hasFreeChallenge", HasFreeChallenge(world, state)},
        {"canReceiveCashBackGems", rules["canReceiveCashBackGems"].AsBool()},
        {"isOnChallenge", state["onChallenge"].AsBool()},
        {"isOnCollectPrizes", state["onCollect"].AsBool()},
        {"isOnLoseChallenge", state["onLose"].AsBool()},
        {"wonChallenge", state["won"].AsBool()},
        {"startedWithFreeChallenge", state["startedFree"].AsBool()},
        {"startedWithRestoreFromInterruption", state["restored"].AsBool()},
        {"hasUsedAds", state["usedAds"].AsBool()},
        {"gemsSpentOnContinuing", state["gemsSpentOnContinuing"].AsInt()},
        {"freeContinueRound", state["freeContinueRound"].AsInt()},
        {"hasFreeAdContinueTestGroup", rules["hasFreeAdContinueTestGroup"].AsBool()},
        {"waitTimeToFreeContinueInHours", rules["waitTimeToFreeContinueInHours"].AsInt()},
        {"accumulatedPrizes", state["accumulated"]},
        {"prizesToCollect", state["collect"]},
    });
}

// A snapshot of the state at the time of the call, so a handler has to build it after its last
// change to the run.
JsonValue Answer(World& world, Player& player) {
    return JsonValue::Object({{"shootingRangeChallenge", Metadata(world, player)}});
}

// Checks the balance before charging so that the refusal carries the code of the route that asked.
// A cost of 0 or less takes nothing.
void TakeGems(Player& player, int gems, const char* shortCode) {
    if (gems <= 0) return;
    if (player.info.gems < gems) throw Refusal(shortCode, "not enough gems");
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", gems}}));
}

JsonValue GetRounds(const Call& call) {
    JsonValue answer = Answer(call.world, call.CurrentPlayer());
    answer.Set("roundList", RoundList(call.world));
    return answer;
}

JsonValue GetChallenge(const Call& call) {
    return Answer(call.world, call.CurrentPlayer());
}

// A run still in play is not refused here, because StartChallenge resumes it instead of starting a
// new one.
void RefuseStartWhilePending(const JsonValue& state) {
    if (state["onCollect"].AsBool()) throw Refusal("KVX-SRC-004", "prizes wait to be collected");
    if (state["onLose"].AsBool()) throw Refusal("KVX-SRC-005", "a loss waits for a decision");
}

JsonValue CanStartChallenge(const Call& call) {
    RefuseStartWhilePending(StateOf(call.CurrentPlayer()));
    return Answer(call.world, call.CurrentPlayer());
}

// Starts a run or resumes one. A new run is paid for by the first way that applies: the free
// challenge when due, then a video if the request asks for it and the rules allow it, then gems.
// Refusals come before the run's fields are reset, so a player short of gems keeps the state as it
// was.
JsonValue StartChallenge(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    RefuseStartWhilePending(state);
    if (RoundCount(call.world) == 0) throw Refusal("KVX-SRC-001", "the ladder is empty");
    int cost = 0;
    if (state["onChallenge"].AsBool()) {
        // A run that was interrupted goes on where it stopped, for nothing, and says so.
        state.Set("restored", true);
        JsonValue answer = Answer(call.world, player);
        answer.Set("hardCurrencyCost", 0);
        return answer;
    }
    // Read before "freeChallengeAt" is moved below, as the same question would be answered with no
    // afterwards.
    const bool free = HasFreeChallenge(call.world, state);
    const bool useAds = call.body["useAds"].AsBool() && Rules(call.world)["hasFreeAdContinueTestGroup"].AsBool();
    if (free) {
        // The wait counts from now and not from when the challenge fell due, so free challenges
        // left unused do not add up. Without a configured interval it is 86400 seconds, one day.
        state.Set("freeChallengeAt",
                  call.world.UnixNow() + Rules(call.world)["freeChallengeIntervalSeconds"].AsInt64(86400));
    } else if (!useAds) {
        cost = Rules(call.world)["startChallengeCost"].AsInt();
        TakeGems(player, cost, "KVX-SRC-003");
    }
    const int number = state["challengeNumber"].AsInt() + 1;
    state.Set("challengeNumber", number);
    // The third run of user "u1" is "u1-3". CollectPrizes names the grant's record after it, and
    // the growing number keeps the runs of one player apart.
    state.Set("interactionId", player.info.userId + "-" + std::to_string(number));
    state.Set("round", 1);
    state.Set("onChallenge", true);
    state.Set("onLose", false);
    state.Set("won", false);
    state.Set("continueCount", 0);
    state.Set("gemsSpentOnContinuing", 0);
    state.Set("startedFree", free);
    state.Set("restored", false);
    // A request for a video while the free challenge is due counts as a free start, and no video
    // is noted.
    state.Set("usedAds", useAds && !free);
    state.Set("usedAdsContinue", false);
    state.Set("freeContinueRound", 0);
    state.Set("accumulated", EmptyPrizes());
    state.Set("collect", EmptyCollection());
    JsonValue answer = Answer(call.world, player);
    answer.Set("hardCurrencyCost", cost);
    return answer;
}

// Returns the index in targets of the one hit. The caller makes sure that the list is not empty.
int Draw(const Call& call, Player& player, JsonValue& state, const std::vector<JsonValue>& targets) {
    JsonValue& draws = call.world.records[DrawsKind][player.info.userId];
    if (draws.IsArray() && draws.Size() > 0) {
        const std::string type = draws.At(0).AsString();
        JsonValue rest = JsonValue::Array();
        for (std::size_t i = 1; i < draws.Size(); ++i) rest.Append(draws.At(i));
        // The entry is taken off before its type is looked for, so it is used up even when the
        // round has no such target; the shot is then drawn by chance.
        draws = rest;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // If several targets share the type, the first one is hit.
            if (targets[i]["type"].AsString() == type) return static_cast<int>(i);
        }
    }
    // The count runs on through all of the player's runs and is part of the seed, so a later run
    // does not repeat the draws of an earlier one. A shot settled by the list above does not
    // advance it.
    const int shot = state["shots"].AsInt() + 1;
    state.Set("shots", shot);
    // From the world's seed and what the world's clock gave the player, not from the user id, which the game draws
    // at random: the same world then plays the same run for the same player.
    const std::uint64_t seed = call.world.Seed();
    const auto createdAt = static_cast<std::uint64_t>(player.info.createdAt);
    // A seed sequence keeps 32 bits of each entry, so the 64-bit values go in as two halves;
    // passed whole, their upper halves would be lost.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(createdAt), static_cast<std::uint32_t>(createdAt >> 32),
                           static_cast<std::uint32_t>(shot)};
    // The generator is made anew for each shot, so the shot count is all that has to be kept to go
    // on after a restart. The standard fixes the numbers of mt19937 but not how
    // discrete_distribution uses them, so another standard library may pick differently from the
    // same seed.
    std::mt19937 random(sequence);
    std::vector<double> weights;
    // Chances are weights relative to their sum and need not add up to 1 or 100: 1, 1 and 2 give
    // 25, 25 and 50 percent. A negative chance counts as 0.
    for (const JsonValue& target : targets) weights.push_back(std::max(0.0, target["chance"].AsDouble()));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return static_cast<int>(pick(random));
}

// Works on a copy, so the ladder's content stays untouched. The mark tells what the player owns at
// the time of the shot; a weapon won earlier in the same run is not yet granted and does not
// count.
JsonValue RevealedTarget(Player& player, const JsonValue& target) {
    JsonValue revealed = target;
    if (target["prize"].IsObject()) {
        JsonValue prize = target["prize"];
        prize.Set("alreadyHasThisWeapon", player.FindWeapon(prize["weaponId"].AsString()) != nullptr);
        revealed.Set("prize", prize);
    }
    return revealed;
}

// Adds one hit to the prizes gathered, without giving the player anything yet. A negative amount
// adds 0, a skin counts as one whatever its amount, and a type not named here adds nothing.
void Award(JsonValue& accumulated, const JsonValue& target) {
    const std::string type = target["type"].AsString();
    const int amount = std::max(0, target["amount"].AsInt());
    if (type == "gold") accumulated.Set("gold", accumulated["gold"].AsInt64() + amount);
    if (type == "gems") accumulated.Set("gems", accumulated["gems"].AsInt() + amount);
    if (type == "tokens") accumulated.Set("pvpTokens", accumulated["pvpTokens"].AsInt() + amount);
    if (type == "skin") accumulated.Set("skins", accumulated["skins"].AsInt() + 1);
    if (type == "weapon" && target["prize"].IsObject()) {
        // The list is read out, extended and set back, since the local value is a copy.
        JsonValue weapons = accumulated["weaponPrizes"];
        weapons.Append(target["prize"]);
        accumulated.Set("weaponPrizes", weapons);
    }
}

/// The run stops with what it has won, waiting to be collected.
void StopForCollection(World& world, JsonValue& state, bool won) {
    const JsonValue accumulated = state["accumulated"];
    // Only a whole ladder gives the continues' gems back.
    const int cashBack = won ? accumulated["cashBackGems"].AsInt() : 0;
    state.Set("onChallenge", false);
    state.Set("onCollect", true);
    state.Set("won", won);
    // With 30 gems won and 50 to give back, a full win leaves 80 to collect and giving up leaves
    // 30. The prizes still have to be fetched by CollectPrizes.
    state.Set("collect", JsonValue::Object({{"gold", accumulated["gold"]},
                                            {"gems", accumulated["gems"].AsInt() + cashBack},
                                            {"pvpTokens", accumulated["pvpTokens"]},
                                            {"weaponPrizes", accumulated["weaponPrizes"]},
                                            {"skinIds", JsonValue::Array()},
                                            {"collected", false}}));
}

// Plays one shot at the current round. A hit adds its prize and moves on a round, the hit of the
// last round ends the run as won, and a loss puts the run on hold.
JsonValue ChooseTarget(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onChallenge"].AsBool() || state["onLose"].AsBool()) {
        throw Refusal("KVX-SRC-006", "no run is under way");
    }
    const int round = state["round"].AsInt();
    const std::vector<JsonValue> rounds = Rules(call.world)["rounds"].Items();
    // Winning the last round clears "onChallenge", so a round past the end is met here when the
    // ladder has become shorter during a run.
    if (round < 1 || round > static_cast<int>(rounds.size())) throw Refusal("KVX-SRC-007", "the last round is played");
    std::vector<JsonValue> targets;
    for (const JsonValue& target : rounds[static_cast<std::size_t>(round - 1)]["targets"].Items()) {
        targets.push_back(RevealedTarget(player, target));
    }
    // Has to come before the draw, whose result is used as an index into this list.
    if (targets.empty()) throw Refusal("KVX-SRC-001", "the round has no targets");
    const int chosen = Draw(call, player, state, targets);
    const JsonValue& target = targets[static_cast<std::size_t>(chosen)];
    if (target["type"].AsString() == "loss") {
        // The round and the prizes gathered stay as they are, so a continued run plays the same
        // round again with nothing lost.
        state.Set("onLose", true);
    } else {
        JsonValue accumulated = state["accumulated"];
        Award(accumulated, target);
        state.Set("accumulated", accumulated);
        state.Set("round", round + 1);
        // Compares the round just played, not the one stored above. On a ladder of 10, winning
        // round 10 stores 11, which stays until the run is cleared.
        if (round == static_cast<int>(rounds.size())) {
            state.Set("completed", state["completed"].AsInt() + 1);
            StopForCollection(call.world, state, true);
        }
    }
    JsonValue list = JsonValue::Array();
    for (const JsonValue& t : targets) list.Append(t);
    JsonValue answer = Answer(call.world, player);
    // The index counts from 0 and refers to the list sent beside it, which keeps the order of the
    // draw.
    answer.Set("chooseTargetData", JsonValue::Object({{"chosenTargetIndex", chosen}, {"targets", list}}));
    return answer;
}

// Ends a run early with the prizes won so far. It is refused while a loss waits, as that has to be
// continued or confirmed first. Given up before the first hit, the run still passes through
// collection, with nothing in it.
JsonValue GiveUp(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onChallenge"].AsBool() || state["onLose"].AsBool()) {
        throw Refusal("KVX-SRC-008", "no run to give up");
    }
    StopForCollection(call.world, state, false);
    return Answer(call.world, player);
}

/// The factor of the soft currency that the game pays out: it doubles with each region from the fifth progress tier on
/// (the top region counted from 0, the tier from 1), as the game scales the gold of packs and rewards while the client
/// configuration "IapSoftCurrencyMultiplier" leaves its divider off, as this world ships it. The game puts the
/// collected gold times this factor on the player's balance, so the payout is the same and a later read of the
/// profile takes none of it back.
std::int64_t SoftCurrencyFactor(const Player& player) {
    // Region 3 and below give 1, region 4 gives 2, region 5 gives 4 and region 6 gives 8. The
    // clamp keeps the shift from being negative or too wide for the type.
    return std::int64_t{1} << std::clamp(player.info.topRegion - 3, 0, 30);
}

// The first of two steps: it pays out and leaves the prizes in the state for the game to show, and
// ConfirmCollectPrizes then clears them. Until that second step a new run is refused.
JsonValue CollectPrizes(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onCollect"].AsBool()) throw Refusal("KVX-SRC-009", "nothing to collect");
    JsonValue collect = state["collect"];
    // What waits now is the confirmation.
    if (collect["collected"].AsBool()) throw Refusal("KVX-SRC-009", "the prizes are collected already");
    JsonValue weapons = JsonValue::Array();
    for (const JsonValue& prize : collect["weaponPrizes"].Items()) weapons.Append(prize["weaponId"]);
    // Gold alone is scaled: 100 collected by a player in region 5 pays 400. The state keeps the
    // unscaled 100, which is what the game multiplies itself.
    Grant(player, JsonValue::Object({{"gold", collect["gold"].AsInt64() * SoftCurrencyFactor(player)},
                                     {"gems", collect["gems"]},
                                     {"tokens", collect["pvpTokens"]},
                                     {"weapons", weapons}}));
    collect.Set("collected", true);
    // The changed copy has to be put back, as this mark is what makes a repeated request stop
    // before the grant.
    state.Set("collect", collect);
    RecordGrant(call.world, player, "shootingRange:" + state["interactionId"].AsString());
    return Answer(call.world, player);
}

JsonValue ConfirmCollectPrizes(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onCollect"].AsBool()) throw Refusal("KVX-SRC-010", "nothing to confirm");
    // Clearing the run before the payout would drop prizes the player has not received.
    if (!state["collect"]["collected"].AsBool()) throw Refusal("KVX-SRC-011", "the prizes are not collected");
    state.Set("onCollect", false);
    // This also sets "collected" back to false, but a repeated confirmation already stops at
    // "onCollect".
    ClearRun(state);
    return Answer(call.world, player);
}

// Accepts the loss: the prizes gathered are dropped, and gems spent on continuing are not given
// back.
JsonValue ConfirmLosePrizes(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onLose"].AsBool()) throw Refusal("KVX-SRC-014", "no loss waits");
    state.Set("onLose", false);
    // ClearRun leaves the flags alone. Were this one left set, the next start would resume a run
    // at round 0, which ChooseTarget refuses.
    state.Set("onChallenge", false);
    ClearRun(state);
    return Answer(call.world, player);
}

// Takes the run out of its loss, for a video or for gems. Either way the round and the prizes are
// kept, and the checks come before the changes, so a refused continue leaves the loss waiting.
JsonValue ContinueChallengeAfterLose(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onLose"].AsBool()) throw Refusal("KVX-SRC-013", "no loss waits");
    const bool useAds = call.body["useAds"].AsBool();
    int cost = 0;
    if (useAds) {
        // One video continue a run, and then none until the wait between free continues is over. A start paid by a
        // video is no continue: it leaves the run's video continue to come.
        if (state["usedAdsContinue"].AsBool()) throw Refusal("KVX-SRC-017", "the video was used in this run");
        if (call.world.UnixNow() < state["freeContinueAt"].AsInt64()) {
            throw Refusal("KVX-SRC-017", "the next free continue is not due yet");
        }
        state.Set("usedAds", true);
        state.Set("usedAdsContinue", true);
        state.Set("freeContinueRound", state["round"].AsInt());
        // The wait is configured in hours and kept as a time in seconds: 24 hours add 86400. It
        // outlasts the run, so a new run does not bring the video continue back early.
        state.Set(
            "freeContinueAt",
            call.world.UnixNow() + std::int64_t{3600} * Rules(call.world)["waitTimeToFreeContinueInHours"].AsInt());
    } else {
        // The price has to be read before "continueCount" is raised below, or the player would pay
        // the one after it.
        cost = ContinueCost(call.world, state);
        TakeGems(player, cost, "KVX-SRC-012");
        const int spent = state["gemsSpentOnContinuing"].AsInt() + cost;
        state.Set("gemsSpentOnContinuing", spent);
        // What winning the whole ladder would give back, shown as the run goes.
        if (Rules(call.world)["canReceiveCashBackGems"].AsBool()) {
            JsonValue accumulated = state["accumulated"];
            // Worked out anew from the total and not added up: after continues of 10 and 20 gems,
            // a factor of 2 gives 60. StopForCollection adds it to the prizes if the ladder is
            // won.
            accumulated.Set("cashBackGems", spent * Rules(call.world)["cashBackFactor"].AsInt(1));
            state.Set("accumulated", accumulated);
        }
    }
    state.Set("onLose", false);
    // A video continue counts as well, so it moves the next gem price up a step.
    state.Set("continueCount", state["continueCount"].AsInt() + 1);
    JsonValue answer = Answer(call.world, player);
    answer.Set("hardCurrencyCost", cost);
    answer.Set("currencyMultiplier", Rules(call.world)["currencyMultiplier"].AsFloat(1));
    return answer;
}

// Tells how many targets the current round has, without changing the run. It also answers while a
// loss waits, since "onChallenge" is still set then.
JsonValue GetNumberOfTargetsOnCurrentRound(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["onChallenge"].AsBool()) throw Refusal("KVX-SRC-015", "no run is under way");
    const std::vector<JsonValue> rounds = Rules(call.world)["rounds"].Items();
    // The upper bound is at least 1 because clamp needs bounds in order; an empty ladder is then
    // answered with 0 targets below.
    const int round = std::clamp(state["round"].AsInt(), 1, std::max(1, static_cast<int>(rounds.size())));
    const int count =
        rounds.empty() ? 0 : static_cast<int>(rounds[static_cast<std::size_t>(round - 1)]["targets"].Size());
    return JsonValue::Object({{"numberOfTargets", count}});
}

KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.getRounds", GetRounds);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.getChallenge", GetChallenge);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.canStartChallenge", CanStartChallenge);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.startChallenge", StartChallenge);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.chooseTarget", ChooseTarget);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.giveUp", GiveUp);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.collectPrizes", CollectPrizes);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.confirmLosePrizes", ConfirmLosePrizes);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.confirmCollectPrizes", ConfirmCollectPrizes);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.continueChallengeAfterLose", ContinueChallengeAfterLose);
KARVEX_ROUTE("metagame.shootingRangeChallengeHandler.getNumberOfTargetsOnCurrentRound",
             GetNumberOfTargetsOnCurrentRound);

}  // namespace
}  // namespace karvex::backend
