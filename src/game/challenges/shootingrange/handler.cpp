/*
 * Carries the challenge's actions to the metagame server and turns its answers into the game's own
 * model. Handler::Send builds the action's route, writes the request record as JSON and reads the
 * answer into the action's own record, with the Describe methods pairing wire keys and members.
 * The answer's code then decides which callback runs. On success MetadataConverter builds new
 * model objects from the record and the caller's callback receives them. The answer callbacks hold
 * their own copy of the converter and nothing of the Handler, so calls share no state.
 */
#include "game/challenges/shootingrange/handler.h"

#include "framework/core/utils/time_utils.h"
#include "framework/net/socket/json_adapter.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::shootingrange {

namespace HandlerMetadata {

// The quoted text is the key on the wire and the second argument the member bound to it. A key
// must keep the server's spelling even when the member is renamed: with a different key the value
// would stay at its default without an error.
void WeaponPrizeMetadata::Describe(Fields& fields) {
    fields("tier", tier);
    fields("weaponId", weaponId);
    fields("alreadyHasThisWeapon", alreadyHasThisWeapon);
    fields("weaponCategory", weaponCategory);
}

void TargetMetadata::Describe(Fields& fields) {
    fields("type", type);
    fields("amount", amount);
    // The prize is optional: an answer without this key leaves it empty, and ConvertTarget tests
    // for that before it reads the weapon.
    fields("prize", prize);
    fields("chance", chance);
}

void RoundMetadata::Describe(Fields& fields) {
    fields("number", number);
    fields("isBonus", isBonus);
    fields("isJackpot", isJackpot);
    fields("targets", targets);
}

void RoundListMetadata::Describe(Fields& fields) {
    fields("rounds", rounds);
}

void ChooseTargetDataMetadata::Describe(Fields& fields) {
    fields("chosenTargetIndex", chosenTargetIndex);
    fields("targets", targets);
}

void AccumulatedPrizesMetadata::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("pvpTokens", pvpTokens);
    fields("skins", skins);
    fields("cashBackGems", cashBackGems);
    fields("weaponPrizes", weaponPrizes);
}

void PrizesToCollectMetadata::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("pvpTokens", pvpTokens);
    fields("weaponPrizes", weaponPrizes);
    fields("skinIds", skinIds);
    fields("collected", collected);
}

void ShootingRangeChallengeMetadata::Describe(Fields& fields) {
    fields("interactionId", interactionId);
    fields("currentChallengeNumber", currentChallengeNumber);
    fields("unixFreeChallengeAt", unixFreeChallengeAt);
    fields("unixFreeContinueAt", unixFreeContinueAt);
    fields("startChallengeCost", startChallengeCost);
    fields("continueCost", continueCost);
    fields("continueCount", continueCount);
    fields("currentRoundNumber", currentRoundNumber);
    fields("completedChallenges", completedChallenges);
    fields("hasFreeChallenge", hasFreeChallenge);
    fields("canReceiveCashBackGems", canReceiveCashBackGems);
    fields("isOnChallenge", isOnChallenge);
    fields("isOnCollectPrizes", isOnCollectPrizes);
    fields("isOnLoseChallenge", isOnLoseChallenge);
    fields("wonChallenge", wonChallenge);
    fields("startedWithFreeChallenge", startedWithFreeChallenge);
    fields("startedWithRestoreFromInterruption", startedWithRestoreFromInterruption);
    fields("hasUsedAds", hasUsedAds);
    fields("gemsSpentOnContinuing", gemsSpentOnContinuing);
    fields("freeContinueRound", freeContinueRound);
    fields("hasFreeAdContinueTestGroup", hasFreeAdContinueTestGroup);
    fields("waitTimeToFreeContinueInHours", waitTimeToFreeContinueInHours);
    fields("accumulatedPrizes", accumulatedPrizes);
    fields("prizesToCollect", prizesToCollect);
}

void UseAdsRequest::Describe(Fields& fields) {
    fields("useAds", useAds);
}

void ChallengeResponse::Describe(Fields& fields) {
    // The base describes its own fields first. Send reads the code and message of every answer
    // record, so a record that left this call out would look like a failure whatever the server
    // said.
    BasePayloadResponse::Describe(fields);
    fields("shootingRangeChallenge", shootingRangeChallenge);
}

void GetRoundsResponse::Describe(Fields& fields) {
    ChallengeResponse::Describe(fields);
    fields("roundList", roundList);
}

void CostResponse::Describe(Fields& fields) {
    ChallengeResponse::Describe(fields);
    fields("hardCurrencyCost", hardCurrencyCost);
}

void ChooseTargetResponse::Describe(Fields& fields) {
    ChallengeResponse::Describe(fields);
    fields("chooseTargetData", chooseTargetData);
}

void ContinueResponse::Describe(Fields& fields) {
    // The calls chain upwards: CostResponse describes the cost and ChallengeResponse the challenge
    // and the base fields, so a continue's answer holds all of them beside its multiplier.
    CostResponse::Describe(fields);
    fields("currencyMultiplier", currencyMultiplier);
}

void NumberOfTargetsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("numberOfTargets", numberOfTargets);
}

}  // namespace HandlerMetadata

namespace {

using namespace HandlerMetadata;

// Folds the ASCII letters A to Z and leaves every other byte as it is, so the result depends on no
// locale. For 'G' the sum is 71 - 65 + 97 = 103, which is 'g'.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

// Keeps the order of the server's list; an empty list gives an empty one.
std::vector<WeaponPrize> ConvertWeaponPrizes(const MetadataConverter& converter,
                                             const std::vector<WeaponPrizeMetadata>& prizes) {
    std::vector<WeaponPrize> converted;
    for (const WeaponPrizeMetadata& prize : prizes) converted.push_back(converter.ConvertWeaponPrize(prize));
    return converted;
}

}  // namespace

// Letter case does not matter, but the word must match in full: "Gems" gives Gem, while "gem"
// matches nothing. An empty or unknown word falls through to Gold, so a type added on the server
// shows as gold until it is given a line here.
TargetType MetadataConverter::ConvertTargetType(std::string_view text) {
    const std::string lower = Lower(text);
    if (lower == "loss") return TargetType::Loss;
    if (lower == "gold") return TargetType::Gold;
    if (lower == "gems") return TargetType::Gem;
    if (lower == "tokens") return TargetType::Tokens;
    if (lower == "weapon") return TargetType::Weapon;
    if (lower == "skin") return TargetType::Skin;
    return TargetType::Gold;
}

// Compares in lower case, so "AssaultRifle" and "assaultrifle" are the same category. An empty or
// unknown word gives None rather than a guess at a real category.
weapons::Category MetadataConverter::ConvertCategory(std::string_view text) {
    const std::string lower = Lower(text);
    if (lower == "pistol") return weapons::Category::Pistol;
    if (lower == "shotgun") return weapons::Category::Shotgun;
    if (lower == "deziverifle") return weapons::Category::DeziveRifle;
    if (lower == "assaultrifle") return weapons::Category::AssaultRifle;
    return weapons::Category::None;
}

WeaponPrize MetadataConverter::ConvertWeaponPrize(const WeaponPrizeMetadata& m) const {
    WeaponPrize prize;
    prize.Tier = m.tier;
    prize.WeaponId = m.weaponId;
    prize.AlreadyHasThisWeapon = m.alreadyHasThisWeapon;
    prize.WeaponCategory = ConvertCategory(m.weaponCategory);
    return prize;
}

Target MetadataConverter::ConvertTarget(const TargetMetadata& m) const {
    Target target;
    target.Type = ConvertTargetType(m.type);
    target.Amount = m.amount;
    target.Chance = m.chance;
    // Only the exact wire word carries a weapon, and a weapon target without its record has no prize at all; every
    // other type text, "Weapon" among them, gives a plain prize.
    if (m.type != "weapon") {
        target.Prize = Prize();
    } else if (m.prize) {
        // The wire prize derives from WeaponPrizeMetadata and adds nothing, so the same conversion
        // serves target prizes and the weapon lists of the challenge.
        target.Prize = Prize{.Weapon = ConvertWeaponPrize(*m.prize)};
    }
    return target;
}

// Makes a new object for each answer, so a ChallengePtr kept from an earlier answer does not
// change when a later one arrives. A field added to the wire record reaches the game only when it
// is copied here as well; hasUsedAds is read from the answer and left out.
ChallengePtr MetadataConverter::ConvertChallenge(const ShootingRangeChallengeMetadata& m) const {
    auto c = std::make_shared<ShootingRangeChallenge>();
    c->InteractionId = m.interactionId;
    c->CurrentChallengeNumber = m.currentChallengeNumber;
    // The seconds go through a double, which holds whole numbers exactly up to 2^53, far beyond
    // any real date in Unix seconds.
    c->FreeChallengeAt = core::DateUtils::FromUnix(static_cast<double>(m.unixFreeChallengeAt));
    c->FreeContinueAt = core::DateUtils::FromUnix(static_cast<double>(m.unixFreeContinueAt));
    c->StartChallengeCost = m.startChallengeCost;
    c->ContinueCost = m.continueCost;
    c->ContinueCount = m.continueCount;
    c->CurrentRoundNumber = m.currentRoundNumber;
    c->CompletedChallenges = m.completedChallenges;
    c->HasFreeChallenge = m.hasFreeChallenge;
    c->CanReceiveCashBackGems = m.canReceiveCashBackGems;
    c->IsOnChallenge = m.isOnChallenge;
    c->IsOnCollectPrizes = m.isOnCollectPrizes;
    c->IsOnLoseChallenge = m.isOnLoseChallenge;
    c->WonChallenge = m.wonChallenge;
    c->StartedWithFreeChallenge = m.startedWithFreeChallenge;
    c->StartedWithRestoreFromInterruption = m.startedWithRestoreFromInterruption;
    c->GemsSpentOnContinuing = m.gemsSpentOnContinuing;
    c->FreeContinueRound = m.freeContinueRound;
    c->SetHasFreeAdContinueTestGroup(m.hasFreeAdContinueTestGroup);
    c->WaitTimeToFreeContinueInHours = m.waitTimeToFreeContinueInHours;
    const AccumulatedPrizesMetadata& accumulated = m.accumulatedPrizes;
    c->AccumulatedPrizes.Gold = accumulated.gold;
    c->AccumulatedPrizes.Gems = accumulated.gems;
    c->AccumulatedPrizes.PvpTokens = accumulated.pvpTokens;
    c->AccumulatedPrizes.Skins = accumulated.skins;
    c->AccumulatedPrizes.CashBackGems = accumulated.cashBackGems;
    c->AccumulatedPrizes.WeaponPrizes = ConvertWeaponPrizes(*this, accumulated.weaponPrizes);
    const PrizesToCollectMetadata& collect = m.prizesToCollect;
    c->PrizesToCollect.Gold = collect.gold;
    c->PrizesToCollect.Gems = collect.gems;
    c->PrizesToCollect.PvpTokens = collect.pvpTokens;
    c->PrizesToCollect.WeaponPrizes = ConvertWeaponPrizes(*this, collect.weaponPrizes);
    c->PrizesToCollect.SkinIds = collect.skinIds;
    c->PrizesToCollect.Collected = collect.collected;
    return c;
}

// Rounds and their targets keep the server's order. That order matters later: the jackpot banner
// searches the list by position, and target indexes count along a round's list.
RoundListPtr MetadataConverter::ConvertRoundList(const RoundListMetadata& m) const {
    auto list = std::make_shared<RoundList>();
    for (const RoundMetadata& r : m.rounds) {
        Round round;
        round.Number = r.number;
        round.IsBonus = r.isBonus;
        round.IsJackpot = r.isJackpot;
        for (const TargetMetadata& t : r.targets) round.Targets.push_back(ConvertTarget(t));
        list->Rounds.push_back(std::move(round));
    }
    return list;
}

// The chosen index is passed on as the server sent it and counts positions in this same list, so
// the targets must be neither reordered nor filtered here.
ChooseTargetData MetadataConverter::ConvertChooseTargetData(const ChooseTargetDataMetadata& m) const {
    ChooseTargetData data;
    data.ChosenTargetIndex = m.chosenTargetIndex;
    for (const TargetMetadata& t : m.targets) data.Targets.push_back(ConvertTarget(t));
    return data;
}

// The communication object is held by reference and must outlive the handler. The route builder is
// set up once with the handler's name, and each Send adds only its action.
Handler::Handler(metagame::IMetagameCommunication& socketHandler)
    : _routeBuilder("metagame", HandlerName), _socketHandler(socketHandler) {}

// Response cannot be deduced from a lambda, so each caller names it, while Request follows from
// the argument. The body of the template stands in this file, which is enough because only the
// handler's own methods call it.
template <class Response, class Request>
void Handler::Send(const Request& request, std::string_view action, std::function<void(const Response&)> onSuccess,
                   OnError onError, bool isParallel) {
    const std::string route = _routeBuilder.RouteForAction(action);
    const JsonValue body = net::JsonObjectInterfaceAdapter::FromClass(request);
    // The callbacks are moved into the closure and `this` is not captured, so an answer that comes
    // after the handler has gone still reaches its caller.
    auto answer = [onSuccess = std::move(onSuccess), onError = std::move(onError)](const JsonValue& json) {
        // An answer that does not parse reads as an empty record, whose empty code is a failure.
        const auto response = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
        // An empty callback is skipped on either side. A success without a success callback ends
        // quietly and does not fall over to the error callback.
        if (net::KarvexStatusCodes::IsSuccess(response.code)) {
            if (onSuccess) onSuccess(response);
        } else if (onError) {
            onError(ErrorCodes::CreateError(response.code, response.msg));
        }
    };
    // GetChallenge is the one action that passes true here; the others take the plain request.
    if (isParallel) {
        _socketHandler.SendRequestParallel(route, body, std::move(answer));
    } else {
        _socketHandler.SendRequest(route, body, std::move(answer));
    }
}

// The common path of the five actions that send an empty body and get back nothing but the
// challenge's state. They differ only in the action name.
void Handler::SendForChallenge(std::string_view action, OnChallenge onSuccess, OnError onError) {
    Send<ChallengeResponse>(
        metagame::EmptyRequest{}, action,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const ChallengeResponse& answer) {
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer.shootingRangeChallenge));
        },
        std::move(onError), false);
}

void Handler::GetRounds(OnRounds onSuccess, OnError onError) {
    Send<GetRoundsResponse>(
        metagame::EmptyRequest{}, getRoundsAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const GetRoundsResponse& answer) {
            RoundListPtr rounds = converter.ConvertRoundList(answer.roundList);
            ChallengePtr challenge = converter.ConvertChallenge(answer.shootingRangeChallenge);
            if (onSuccess) onSuccess(challenge, rounds);
        },
        std::move(onError), false);
}

// Does the same as SendForChallenge except for the last argument, which sends the request in
// parallel; that is why it calls Send itself.
void Handler::GetChallenge(OnChallenge onSuccess, OnError onError) {
    Send<ChallengeResponse>(
        metagame::EmptyRequest{}, getChallengeAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const ChallengeResponse& answer) {
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer.shootingRangeChallenge));
        },
        std::move(onError), true);
}

void Handler::CanStartChallenge(OnChallenge onSuccess, OnError onError) {
    SendForChallenge(canStartChallengeAction, std::move(onSuccess), std::move(onError));
}

// The cost handed on is the one in the server's answer, not the price shown before the start.
void Handler::StartChallenge(bool useAds, OnCost onSuccess, OnError onError) {
    Send<CostResponse>(
        UseAdsRequest{useAds}, startChallengeAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const CostResponse& answer) {
            const CostData cost{answer.hardCurrencyCost};
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer.shootingRangeChallenge), cost);
        },
        std::move(onError), false);
}

// The request names no target: which result was drawn, and for which position, comes back in the
// answer.
void Handler::ChooseTarget(OnChoose onSuccess, OnError onError) {
    Send<ChooseTargetResponse>(
        metagame::EmptyRequest{}, chooseTargetAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const ChooseTargetResponse& answer) {
            const ChooseTargetData data = converter.ConvertChooseTargetData(answer.chooseTargetData);
            ChallengePtr challenge = converter.ConvertChallenge(answer.shootingRangeChallenge);
            if (onSuccess) onSuccess(challenge, data);
        },
        std::move(onError), false);
}

void Handler::GiveUp(OnChallenge onSuccess, OnError onError) {
    SendForChallenge(giveUpAction, std::move(onSuccess), std::move(onError));
}

void Handler::CollectPrizes(OnChallenge onSuccess, OnError onError) {
    SendForChallenge(collectPrizesAction, std::move(onSuccess), std::move(onError));
}

void Handler::ConfirmLosePrizes(OnChallenge onSuccess, OnError onError) {
    SendForChallenge(confirmLosePrizesAction, std::move(onSuccess), std::move(onError));
}

void Handler::ConfirmCollectPrizes(OnChallenge onSuccess, OnError onError) {
    SendForChallenge(confirmCollectPrizesAction, std::move(onSuccess), std::move(onError));
}

// Works as StartChallenge does, with the answer's currency multiplier passed on beside the cost.
void Handler::ContinueChallengeAfterLose(bool useAds, OnContinue onSuccess, OnError onError) {
    Send<ContinueResponse>(
        UseAdsRequest{useAds}, continueChallengeAfterLoseAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const ContinueResponse& answer) {
            const CostData cost{answer.hardCurrencyCost};
            if (onSuccess)
                onSuccess(converter.ConvertChallenge(answer.shootingRangeChallenge), cost, answer.currencyMultiplier);
        },
        std::move(onError), false);
}

// The one answer here without a challenge in it, so nothing is converted but the bare count.
void Handler::GetNumberOfTargetsOnCurrentRound(OnNumberOfTargets onSuccess, OnError onError) {
    Send<NumberOfTargetsResponse>(
        metagame::EmptyRequest{}, getNumberOfTargetsOnCurrentRoundAction,
        [onSuccess = std::move(onSuccess)](const NumberOfTargetsResponse& answer) {
            if (onSuccess) onSuccess(NumberOfTargetsData{answer.numberOfTargets});
        },
        std::move(onError), false);
}

}  // namespace karvex::shootingrange
