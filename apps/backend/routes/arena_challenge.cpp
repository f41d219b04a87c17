// The arena challenge: a run of PvP rounds kept per player in features["arenaChallenge"]. The ladder and prices come
// from content/backend/arena_challenge.json (or the section "ArenaChallengeLadder"); each round is the player's next
// PvP match on the match server, whose end calls RecordArenaChallengeRound.
#include "backend/routes/arena_challenge.h"

#include <algorithm>
#include <string>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/energy.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

// Runs a player's arena challenge: a paid or free entry, rounds that pile up prizes, continues
// after a loss, and a final collection. StartChallenge opens the run, RecordArenaChallengeRound
// advances it after each match, and CollectPrizes or LosePrizes closes it. Prizes stay in the
// run's state and reach the wallet only in CollectPrizes, while energy is given round by round.
// The ladder is built anew from its settings whenever it is needed, so a change of settings also
// affects runs under way.
JsonValue Ladder(World& world) {
    const JsonValue section = world.backendConfig["ArenaChallengeLadder"];
    return section.IsObject() ? section : world.Content("backend/arena_challenge.json");
}

JsonValue Ladder(const Call& call) {
    return Ladder(call.world);
}

// The member "weaponId" is left out when there is no weapon, rather than sent as an empty text.
JsonValue Prize(std::int64_t gold, int tokens, const std::string& weaponId = {}) {
    JsonValue prize = JsonValue::Object({{"tokens", tokens}, {"gold", gold}});
    if (!weaponId.empty()) prize.Set("weaponId", weaponId);
    return prize;
}

// Builds the whole ladder from a few settings. Gold and tokens grow with the round number: at 100
// gold per round, round 7 pays 700 for the first tier, 420 for the second and 210 for the third.
JsonValue Rounds(const JsonValue& ladder) {
    JsonValue rounds = JsonValue::Array();
    const int count = ladder["rounds"].AsInt(50);
    // At least 1, because the number is used as a divisor below.
    const int bonusEvery = std::max(1, ladder["bonusEvery"].AsInt(5));
    const JsonValue weapons = ladder["bonusWeapons"];
    const JsonValue jackpot = ladder["jackpot"];
    int bonusCount = 0;
    for (int number = 1; number <= count; ++number) {
        const bool last = number == count;
        // The last round is never a bonus round, even when its number fits. With 50 rounds and a
        // bonus every 5, the bonus rounds are 5, 10 and so on up to 45.
        const bool bonus = !last && number % bonusEvery == 0;
        std::int64_t gold = ladder["goldPerRound"].AsInt64() * number;
        int tokens = ladder["tokensPerRound"].AsInt() * number;
        std::string weapon;
        int energy = ladder["energyPerRound"].AsInt();
        if (bonus) {
            tokens += ladder["bonusTokens"].AsInt();
            // The weapons are dealt in turn and start over when they run out: with three weapons,
            // the fourth bonus round offers the first one again.
            if (weapons.Size() > 0)
                weapon = weapons.At(static_cast<std::size_t>(bonusCount++) % weapons.Size()).AsString();
        }
        // The jackpot replaces what the round number would have given; it is not added to it.
        if (last) {
            gold = jackpot["gold"].AsInt64();
            tokens = jackpot["tokens"].AsInt();
            weapon = jackpot["weaponId"].AsString();
            energy = jackpot["energyRecharges"].AsInt();
        }
        // The lower tiers multiply before dividing, in whole numbers, so fractions are dropped: 7
        // tokens give 4 and 2. They carry no weapon.
        rounds.Append(JsonValue::Object({{"firstTierPrize", Prize(gold, tokens, weapon)},
                                         {"secondTierPrize", Prize(gold * 6 / 10, tokens * 6 / 10)},
                                         {"thirdTierPrize", Prize(gold * 3 / 10, tokens * 3 / 10)},
                                         {"isBonusRound", bonus},
                                         {"energyRecharges", energy}}));
    }
    return rounds;
}

// Holds only what belongs to a single run. Values that must survive it are added by StateOf and
// carried over by EndRun.
JsonValue NewRun() {
    return JsonValue::Object({{"currentRoundIndex", 0},
                              {"maxRoundIndex", 0},
                              {"continueCount", 0},
                              {"hasFailedLastRound", false},
                              {"currentlyInChallenge", false},
                              {"positions", JsonValue::Array()},
                              {"usedFreeContinue", false},
                              {"accumulatedCurrency", JsonValue::Object({{"gold", 0}, {"gems", 0}, {"tokens", 0}})},
                              {"accumulatedWeaponIds", JsonValue::Array()}});
}

// A reference into the player's features, so changes made by the routes persist. A new player's
// last entry is 0, which lies so far back that the first entry is normally free.
JsonValue& StateOf(Player& player) {
    JsonValue& state = player.features["arenaChallenge"];
    if (!state.IsObject()) {
        state = NewRun();
        state.Set("lastEntryTimeUnix", 0).Set("completedChallengeCount", 0).Set("matchesPlayed", 0);
    }
    return state;
}

/// The PvP hub's switch, as its configuration route serves it.
bool HubEnabled(World& world) {
    const JsonValue section = world.backendConfig["PvpConfig"];
    const JsonValue config = section.IsObject() ? section : world.Content("backend/pvp_config.json");
    return config["pvpRevamp"]["enabled"].AsBool();
}

/// Ends the run but keeps what outlives it: the last entry, the completed runs, the matches played and the last round
/// whose energy was given.
void EndRun(JsonValue& state) {
    // Everything not named in the list below is lost, the accumulated prizes included. A new field
    // that should outlive a run has to be added there.
    JsonValue next = NewRun();
    for (const char* kept : {"lastEntryTimeUnix", "completedChallengeCount", "matchesPlayed", "energyGivenUpTo"})
        next.Set(kept, state[kept]);
    state = next;
}

// Beyond the end of the list the last price goes on: with 10, 20 and 40, the sixth continue, at
// index 5, costs 40. An empty list gives 0, so BuyAndUseContinue refuses that case before asking
// for a price.
int PriceOfContinue(const JsonValue& config, int index) {
    const JsonValue costs = config["continueCosts"];
    if (costs.Size() == 0) return 0;
    return costs.At(static_cast<std::size_t>(std::clamp<int>(index, 0, static_cast<int>(costs.Size()) - 1))).AsInt();
}

int DiamondsBack(const JsonValue& config, const JsonValue& state) {
    // Gems come back only for the first completed challenge, so this must be asked before the
    // completed count is raised.
    if (state["completedChallengeCount"].AsInt() > 0) return 0;
    int total = 0;
    for (int i = 0; i < state["continueCount"].AsInt(); ++i) total += 2 * PriceOfContinue(config, i);
    return total;
}

JsonValue GetMetadata(const Call& call) {
    const JsonValue ladder = Ladder(call);
    return JsonValue::Object(
        {{"rounds", Rounds(ladder)}, {"config", ladder["config"]}, {"rewardConfig", ladder["rewardConfig"]}});
}

JsonValue GetPlayerProgress(const Call& call) {
    // Held as a value, not as a reference as in the other routes: through a reference, the
    // removals below would erase the player's stored counters.
    JsonValue state = StateOf(call.CurrentPlayer());
    state.Set("alwaysRewardsEnergy", Ladder(call)["rewardConfig"]["alwaysRewardsEnergy"].AsBool());
    state.Remove("matchesPlayed");
    state.Remove("energyGivenUpTo");
    return state;
}

JsonValue StartChallenge(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (state["currentlyInChallenge"].AsBool()) throw Refusal("KVX-409", "a challenge is under way");
    const JsonValue config = Ladder(call)["config"];
    const std::int64_t now = call.world.UnixNow();
    // Free once more than the delay has passed since the last entry, whether that one was paid or
    // not. With a delay of 86400 and an entry at 1000000, the next is free from 1086401 on.
    const bool free = state["lastEntryTimeUnix"].AsInt64() + config["freeEntryDelayInSeconds"].AsInt64() < now;
    const int price = free ? 0 : config["entryCost"].AsInt();
    // Charged before the run is touched, so if the charge throws, no run is opened and the time of
    // the last entry stays.
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", price}}));
    // Serves as a reset here: the new run begins with no rounds, prizes or continues, and the
    // lasting values are kept.
    EndRun(state);
    state.Set("currentlyInChallenge", true).Set("lastEntryTimeUnix", now);
    // The older arena's game gives each run's rounds their energy anew; the hub's gives a round's only once.
    if (!HubEnabled(call.world)) state.Set("energyGivenUpTo", -1);
    return JsonValue::Object({{"gemsSpent", price}});
}

JsonValue BuyAndUseContinue(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["currentlyInChallenge"].AsBool() || !state["hasFailedLastRound"].AsBool())
        throw Refusal("KVX-409", "no lost round to continue");
    const JsonValue config = Ladder(call)["config"];
    // One free continue per run; the next run starts with the flag cleared.
    const bool free = !state["usedFreeContinue"].AsBool();
    if (!free && config["continueCosts"].Size() == 0) throw Refusal("KVX-409", "no continue is sold");
    // The free continue is counted too, so the first paid one is at index 1: with prices of 10, 20
    // and 40 it costs 20.
    const int price = free ? 0 : PriceOfContinue(config, state["continueCount"].AsInt());
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", price}}));
    // Clearing the failure lets the next match count again. The round index did not move on the
    // loss, so the same round is played once more.
    state.Set("continueCount", state["continueCount"].AsInt() + 1)
        .Set("usedFreeContinue", true)
        .Set("hasFailedLastRound", false);
    return JsonValue::Object({{"gemsSpent", price}});
}

// Pays out the pile and closes the run. The player may stop after any round that was not lost;
// reaching the end of the ladder also counts as a completed challenge and may return gems.
JsonValue CollectPrizes(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    if (!state["currentlyInChallenge"].AsBool() || state["currentRoundIndex"].AsInt() < 1)
        throw Refusal("KVX-409", "no prize to collect");
    // After a loss the player must first use a continue, or give the prizes up.
    if (state["hasFailedLastRound"].AsBool()) throw Refusal("KVX-409", "the last round was lost");
    const int rounds = Ladder(call)["rounds"].AsInt(50);
    const bool completed = state["currentRoundIndex"].AsInt() >= rounds;
    JsonValue currency = state["accumulatedCurrency"];
    const int gemsBack = completed ? DiamondsBack(Ladder(call)["config"], state) : 0;
    currency.Set("gems", currency["gems"].AsInt() + gemsBack);
    const JsonValue weapons = state["accumulatedWeaponIds"];
    Grant(player, JsonValue::Object({{"gold", currency["gold"]},
                                     {"gems", currency["gems"]},
                                     {"tokens", currency["tokens"]},
                                     {"weapons", weapons}}));
    if (completed) state.Set("completedChallengeCount", state["completedChallengeCount"].AsInt() + 1);
    // The entry time names the run, so separate runs are recorded under separate names.
    RecordGrant(call.world, player, "arenaChallenge:run" + std::to_string(state["lastEntryTimeUnix"].AsInt64()));
    // Has to follow the grant, as it wipes the accumulated prizes; with the run closed, a second
    // request is refused.
    EndRun(state);
    return JsonValue::Object(
        {{"currencyReward", currency}, {"weaponRewards", weapons}, {"isReceivingGemsBack", gemsBack > 0}});
}

// Gives up the run at any point, lost round or not, and grants nothing of what was piled up.
JsonValue LosePrizes(const Call& call) {
    JsonValue& state = StateOf(call.CurrentPlayer());
    if (!state["currentlyInChallenge"].AsBool()) throw Refusal("KVX-409", "no challenge under way");
    EndRun(state);
    return {};
}

JsonValue GetPlayerMatchAmount(const Call& call) {
    return JsonValue::Object({{"Count", StateOf(call.CurrentPlayer())["matchesPlayed"].AsInt()}});
}

KARVEX_ROUTE("metagame.arenaChallengeHandler.getMetadata", GetMetadata);
KARVEX_ROUTE("metagame.arenaChallengeHandler.getPlayerProgress", GetPlayerProgress);
KARVEX_ROUTE("metagame.arenaChallengeHandler.startChallenge", StartChallenge);
KARVEX_ROUTE("metagame.arenaChallengeHandler.buyAndUseContinue", BuyAndUseContinue);
KARVEX_ROUTE("metagame.arenaChallengeHandler.collectPrizes", CollectPrizes);
KARVEX_ROUTE("metagame.arenaChallengeHandler.losePrizes", LosePrizes);
KARVEX_ROUTE("metagame.arenaChallengeHandler.getPlayerMatchAmount", GetPlayerMatchAmount);

}  // namespace

// Called when a match ends, not by a request, so it returns quietly instead of refusing when the
// match has no bearing on a challenge.
void RecordArenaChallengeRound(World& world, Player& player, bool won, bool draw) {
    // Looks the feature up without StateOf, so a player who has never used the challenge gets no
    // state from playing an ordinary match.
    const auto found = player.features.find("arenaChallenge");
    if (found == player.features.end()) return;
    JsonValue& state = found->second;
    const JsonValue rounds = Rounds(Ladder(world));
    const int index = state["currentRoundIndex"].AsInt();
    // The index check also covers a finished ladder: after the last round, further matches change
    // nothing until the prizes are collected or given up.
    if (!state["currentlyInChallenge"].AsBool() || state["hasFailedLastRound"].AsBool() || index < 0 ||
        index >= static_cast<int>(rounds.Size()))
        return;
    // Counts lost rounds as well, but not the matches played outside a run or while a loss awaits
    // its continue.
    state.Set("matchesPlayed", state["matchesPlayed"].AsInt() + 1);
    // A loss ends the work here: the index, the prizes and the energy stay as they are.
    if (!won && !draw) {
        state.Set("hasFailedLastRound", true);
        return;
    }
    // The stand-in's matches have two players: a win is the first place, a draw the third.
    const JsonValue round = rounds.At(static_cast<std::size_t>(index));
    const JsonValue prize = won ? round["firstTierPrize"] : round["secondTierPrize"];
    JsonValue currency = state["accumulatedCurrency"];
    currency.Set("gold", currency["gold"].AsInt64() + prize["gold"].AsInt64());
    currency.Set("tokens", currency["tokens"].AsInt() + prize["tokens"].AsInt());
    state.Set("accumulatedCurrency", currency);
    // The last round is not marked as a bonus round, so it is tested by its position to hand out
    // the jackpot's weapon. A draw brings no weapon.
    if (won && (round["isBonusRound"].AsBool() || index + 1 == static_cast<int>(rounds.Size()))) {
        const std::string weapon = prize["weaponId"].AsString();
        if (!weapon.empty()) {
            JsonValue weapons = state["accumulatedWeaponIds"];
            weapons.Append(weapon);
            state.Set("accumulatedWeaponIds", weapons);
        }
    }
    JsonValue positions = state["positions"];
    positions.Append(won ? 1 : 3);
    state.Set("positions", positions);
    // The highest round won in the run.
    state.Set("currentRoundIndex", index + 1).Set("maxRoundIndex", std::max(state["maxRoundIndex"].AsInt(), index));
    // The arena's energy is the server's too: the round's recharge lands here as the game grants it there, for a
    // round beyond the last one whose energy was given unless every run rewards it.
    const int given = state["energyGivenUpTo"].AsInt(-1);
    // With energy given up to index 3, index 2 in a later run gives none, while index 4 does and
    // becomes the new mark. Returning here skips only the energy; the prizes are already stored.
    if (index <= given && !Ladder(world)["rewardConfig"]["alwaysRewardsEnergy"].AsBool()) return;
    // Keeps the higher value, so an early round rewarded again under alwaysRewardsEnergy does not
    // lower the mark.
    state.Set("energyGivenUpTo", std::max(given, index));
    Energy& energy = CurrentEnergy(world, player, "arena");
    const int maximum = world.Content("backend/energies.json")["arena"]["status"]["maxEnergy"].AsInt();
    // Capped at the maximum: 4 energy and a recharge of 3 with a maximum of 5 give 5, and the rest
    // is lost.
    energy.energy = std::min(maximum, energy.energy + round["energyRecharges"].AsInt());
}

}  // namespace karvex::backend
