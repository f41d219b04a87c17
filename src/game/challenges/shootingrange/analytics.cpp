/*
 * Turns the steps of a shooting range run into named events, and books the gems paid and the
 * prizes gained as economy transactions. Small helpers write costs, balances, targets and prizes
 * as JSON texts, which the logging methods send beside the round, match count and interaction id.
 * Starting and continuing also book their cost, while collecting and giving up both finish in
 * LogComplete, which books the payout and sends the closing message. The class has no fields of
 * its own, so a report depends on the state of the challenge and the profile at the moment of the
 * call.
 */
#include "game/challenges/shootingrange/analytics.h"

#include "base/format.h"
#include "framework/analytics/catalog/games/karvex/shooting_range_challenge_complete.pb.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shootingrange {

using analytics::Analytics;
using analytics::Parameters;

namespace {

// The costs and the payout both pass this one source, so a change here moves the whole economy of
// the challenge to another name.
constexpr const char* Source = "ShootingRangeChallenge";

// The texts are written out rather than derived from the enumerators, so renaming an enumerator
// leaves the reported name as it was. A new enumerator needs its own case, or its event goes out
// with an empty name.
const char* EventName(ShootingRangeChallengeAnalytics::Event event) {
    using E = ShootingRangeChallengeAnalytics::Event;
    switch (event) {
        case E::ShootingRangeMissionStart: return "ShootingRangeMissionStart";
        case E::ShootingRangeRoundComplete: return "ShootingRangeRoundComplete";
        case E::ShootingRangeRoundAdvance: return "ShootingRangeRoundAdvance";
        case E::ShootingRangeHitBomb: return "ShootingRangeHitBomb";
        case E::ShootingRangePressContinue: return "ShootingRangePressContinue";
        case E::ShootingRangeUseContinue: return "ShootingRangeUseContinue";
        case E::ShootingRangeCollectPrizes: return "ShootingRangeCollectPrizes";
        case E::ShootingRangeGiveUp: return "ShootingRangeGiveUp";
    }
    return "";
}

// A cost of 25 becomes an object with the single member Hard set to 25, dumped as text. A cost of
// zero is still written out.
std::string CostText(int cost) {
    return JsonValue::Object({{"Hard", cost}}).Dump();
}

// Reads the profile when it is called, so whether a charge is included depends on whether the
// local balance has followed it by then.
std::string PlayerCurrencies() {
    const profile::Profile& user = App::User();
    return JsonValue::Object(
               {{"Soft", user.SoftCurrency()}, {"Hard", user.HardCurrency()}, {"Pvp", user.PVPCurrency()}})
        .Dump();
}

// Books one payment as a transaction of its own; the action also serves as the cost type.
void PayEconomy(const char* featureName, const char* action, int cost) {
    auto& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(featureName, action, Source, true);
    economy.SetTransactionCostType(action, true);
    // The cost comes in positive and is booked as a loss: 50 becomes -50. Widening before the
    // minus keeps even the smallest int from overflowing.
    economy.CurrencyVariation("Hard", -static_cast<std::int64_t>(cost));
    economy.EndTransaction();
}

}  // namespace

// Currencies are reported by kind, not by the target's name: Gold as soft, Gem as hard and Tokens
// as pvp.
std::string ShootingRangeChallengeAnalytics::HitTarget(TargetType type) {
    switch (type) {
        case TargetType::Loss: return "loss";
        case TargetType::Gold: return "soft";
        case TargetType::Gem: return "hard";
        case TargetType::Tokens: return "pvp";
        case TargetType::Weapon: return "weapon";
        case TargetType::Skin: return "skin";
    }
    return "";
}

// Adds up the row by currency: Gold 100, Gold 50, Gem 5 and a Loss give Soft 150, Hard 5, Pvp 0
// and an empty weapon list. Loss and Skin targets add to none of the members.
std::string ShootingRangeChallengeAnalytics::PotentialPrizes(const std::vector<Target>& targets) {
    std::int64_t soft = 0;
    std::int64_t hard = 0;
    std::int64_t pvp = 0;
    JsonValue weapons = JsonValue::Array();
    for (const Target& target : targets) {
        if (target.Type == TargetType::Gold) soft += target.Amount;
        if (target.Type == TargetType::Gem) hard += target.Amount;
        if (target.Type == TargetType::Tokens) pvp += target.Amount;
        if (target.Type == TargetType::Weapon) {
            // A weapon target whose answer carried no prize record keeps its place in the list with an empty id.
            const WeaponPrize* prize = target.WeaponPrize();
            weapons.Append(prize ? prize->WeaponId : std::string());
        }
    }
    return JsonValue::Object({{"Soft", soft}, {"Hard", hard}, {"Pvp", pvp}, {"Weapons", weapons}}).Dump();
}

// CashBackHard stays apart from Hard and is written whether or not the challenge is won, while
// LogComplete books the cash back for a win alone.
std::string ShootingRangeChallengeAnalytics::AccumulatedPrizesText(const AccumulatedPrizes& prizes) {
    JsonValue weapons = JsonValue::Array();
    for (const WeaponPrize& prize : prizes.WeaponPrizes) weapons.Append(prize.WeaponId);
    return JsonValue::Object({{"Soft", prizes.Gold},
                              {"Hard", prizes.Gems},
                              {"Pvp", prizes.PvpTokens},
                              {"CashBackHard", prizes.CashBackGems},
                              {"Weapons", weapons}})
        .Dump();
}

// Where PotentialPrizes sums the row, this keeps the targets apart, each under a letter with its
// type, reward and chance. An empty row gives an empty object.
std::string ShootingRangeChallengeAnalytics::PotentialPrizesWithChances(const std::vector<Target>& targets) {
    // Indexed by the numeric value of TargetType, so the order has to match the enum's. A type
    // added there without a name here would read past the end of the array.
    static constexpr const char* TypeNames[] = {"Loss", "Gold", "Gem", "Tokens", "Weapon", "Skin"};
    JsonValue all = JsonValue::Object();
    // Beyond the fourth, targets are named on from E. A row longer than the alphabet starts again at A, and a
    // later target then takes the earlier one's key: no round comes near that many targets.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& target = targets[i];
        const WeaponPrize* prize = target.WeaponPrize();
        // As in the potential prizes, a weapon target without its prize record reports an empty id.
        const std::string reward = target.Type == TargetType::Weapon ? (prize ? prize->WeaponId : std::string())
                                                                     : std::to_string(target.Amount);
        // Index 0 gives A and index 5 gives F; 27 % 26 is 1, so index 27 gives B. The reward is
        // text for all types, so a weapon id and an amount of 100 take the same form.
        all.Set(std::string(1, static_cast<char>('A' + static_cast<int>(i % 26))),
                JsonValue::Object({{"Type", TypeNames[static_cast<int>(target.Type)]},
                                   {"Reward", reward},
                                   {"Chance", ToText(target.Chance, "0.00")}}));
    }
    return all.Dump();
}

// The event and the booked payment take their cost from the same data, so they agree. A start that
// costs nothing still opens and closes a transaction, with a variation of zero.
void ShootingRangeChallengeAnalytics::LogMissionStart(const ShootingRangeChallenge& c, const CostData& cost) {
    LogEvent(EventName(Event::ShootingRangeMissionStart), {{"Cost", CostText(cost.HardCurrencyCost)},
                                                           {"MatchCount", c.CurrentChallengeNumber},
                                                           {"InteractionId", c.InteractionId}});
    PayEconomy("ShootingRangeChallenge.PayToStart", "PayToStart", cost.HardCurrencyCost);
}

void ShootingRangeChallengeAnalytics::LogRoundAdvance(const ShootingRangeChallenge& c, const Target& chosen,
                                                      const std::vector<Target>& targets) {
    // The challenge has to be passed after it moved on, hence the minus one: a round 3 just won
    // leaves it at 4, and the event says 3.
    LogEvent(EventName(Event::ShootingRangeRoundAdvance),
             {{"Round", c.CurrentRoundNumber - 1},
              {"HitTarget", HitTarget(chosen.Type)},
              {"PotentialPrizes", PotentialPrizes(targets)},
              {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
              {"MatchCount", c.CurrentChallengeNumber},
              {"InteractionId", c.InteractionId}});
}

void ShootingRangeChallengeAnalytics::LogRoundComplete(const ShootingRangeChallenge& c, const Target& chosen,
                                                       const std::vector<Target>& targets, bool wasAutoShoot) {
    // A win has already advanced the round number, while a loss leaves it. Won in round 3, the
    // challenge holds 4 and 4 - 1 is reported; lost in round 3, it holds 3 and that is reported.
    const bool won = chosen.Type != TargetType::Loss;
    // UsedFreeContinue asks whether the free continue belongs to the round being reported, so it
    // makes the same correction from the other side. With a free continue in round 3, a win
    // compares 3 + 1 with 4 and a loss compares 3 with 3; both are true.
    LogEvent(EventName(Event::ShootingRangeRoundComplete),
             {{"Round", won ? c.CurrentRoundNumber - 1 : c.CurrentRoundNumber},
              {"HitTarget", HitTarget(chosen.Type)},
              {"PotentialPrizesWithChances", PotentialPrizesWithChances(targets)},
              {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
              {"MatchCount", c.CurrentChallengeNumber},
              {"InteractionId", c.InteractionId},
              {"ContinueCount", c.ContinueCount},
              {"DiamondSink", c.GemsSpentOnContinuing},
              {"AutoShoot", wasAutoShoot},
              {"UsedFreeContinue", c.FreeContinueRound + (won ? 1 : 0) == c.CurrentRoundNumber}});
}

// The round goes out uncorrected, because a lost round does not advance the number.
void ShootingRangeChallengeAnalytics::LogHitBomb(const ShootingRangeChallenge& c, const std::vector<Target>& targets) {
    LogEvent(EventName(Event::ShootingRangeHitBomb), {{"Round", c.CurrentRoundNumber},
                                                      {"PotentialPrizes", PotentialPrizes(targets)},
                                                      {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
                                                      {"MatchCount", c.CurrentChallengeNumber},
                                                      {"InteractionId", c.InteractionId}});
}

// Reports the press with the price the challenge holds at that moment, and books no payment;
// LogUseContinue does that.
void ShootingRangeChallengeAnalytics::LogPressContinue(const ShootingRangeChallenge& c,
                                                       const std::vector<Target>& targets) {
    LogEvent(EventName(Event::ShootingRangePressContinue),
             {{"Round", c.CurrentRoundNumber},
              {"Cost", CostText(c.ContinueCost)},
              {"PlayerCurrencies", PlayerCurrencies()},
              {"PotentialPrizes", PotentialPrizes(targets)},
              {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
              {"MatchCount", c.CurrentChallengeNumber},
              {"InteractionId", c.InteractionId}});
}

// The price comes from the cost data, not from ContinueCost as in LogPressContinue, and the same
// figure is booked as the payment at the end.
void ShootingRangeChallengeAnalytics::LogUseContinue(const ShootingRangeChallenge& c, const CostData& cost,
                                                     const std::vector<Target>& targets, float currencyMultiplier) {
    LogEvent(EventName(Event::ShootingRangeUseContinue),
             {{"Round", c.CurrentRoundNumber},
              {"Cost", CostText(cost.HardCurrencyCost)},
              {"PlayerCurrencies", PlayerCurrencies()},
              {"PotentialPrizes", PotentialPrizes(targets)},
              {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
              {"MatchCount", c.CurrentChallengeNumber},
              {"InteractionId", c.InteractionId},
              {"CurrencyMultiplier", currencyMultiplier}});
    PayEconomy("ShootingRangeChallenge.PayToContinue", "PayToContinue", cost.HardCurrencyCost);
}

void ShootingRangeChallengeAnalytics::LogCollectPrizes(const ShootingRangeChallenge& c) {
    LogEvent(EventName(Event::ShootingRangeCollectPrizes),
             {{"Round", c.CurrentRoundNumber},
              {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
              {"MatchCount", c.CurrentChallengeNumber},
              {"InteractionId", c.InteractionId}});
    // With false, WonChallenge decides whether the run is closed as a win or as a cash-out.
    LogComplete(c, false);
}

void ShootingRangeChallengeAnalytics::LogGiveUp(const ShootingRangeChallenge& c, const std::vector<Target>& targets) {
    LogEvent(EventName(Event::ShootingRangeGiveUp), {{"Round", c.CurrentRoundNumber},
                                                     {"PotentialPrizes", PotentialPrizes(targets)},
                                                     {"AccumulatedPrizes", AccumulatedPrizesText(c.AccumulatedPrizes)},
                                                     {"MatchCount", c.CurrentChallengeNumber},
                                                     {"InteractionId", c.InteractionId}});
    // With true, the run is closed as lost, whatever WonChallenge says.
    LogComplete(c, true);
}

void ShootingRangeChallengeAnalytics::LogComplete(const ShootingRangeChallenge& c, bool giveUp) {
    auto& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.Setup("ShootingRangeChallenge.Reward", "CollectedEventReward", Source, true);
    economy.CurrencyVariation("Soft", c.AccumulatedPrizes.Gold);
    economy.CurrencyVariation("Hard", c.AccumulatedPrizes.Gems);
    economy.CurrencyVariation("Pvp", c.AccumulatedPrizes.PvpTokens);
    // Cash back is a second Hard variation beside the gems won: a win with 10 gems and 4 of cash
    // back books 10 and then 4.
    if (c.WonChallenge) economy.CurrencyVariation("Hard", c.AccumulatedPrizes.CashBackGems);
    for (const WeaponPrize& prize : c.AccumulatedPrizes.NewWeaponPrizes()) {
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(prize.WeaponId);
        // The cast gives null for a null item as well as for one that is no weapon, and either
        // adds nothing to the transaction.
        if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item.Get())) economy.AddWeapon(*weapon);
    }
    catalog::games::karvex::ShootingRangeChallengeComplete message;
    // Read while the transaction is still open, so that the message names this payout and not
    // another.
    message.set_economy_transaction_id(economy.GetEconomyTransactionId());
    message.set_match_count(c.CurrentChallengeNumber);
    message.set_round(c.CurrentRoundNumber);
    message.set_continue_count(c.ContinueCount);
    using Message = catalog::games::karvex::ShootingRangeChallengeComplete;
    // Giving up is tested first. After that a won challenge gives WIN, and prizes taken before the
    // win give CASH_OUT.
    message.set_result(giveUp ? Message::LOSE : c.WonChallenge ? Message::WIN : Message::CASH_OUT);
    economy.EndTransaction();
    AnalyticsSender::LogEvent(message);
}

}  // namespace karvex::shootingrange
