/*
 * Talks to the game server about the shooting range challenge: it sends one request per action and
 * turns each JSON answer into model objects for the caller. The public methods of the handler
 * build the request and a callback that knows which parts of the answer to convert, then pass both
 * to Send. Send makes the route, picks the ordinary or the parallel way of sending, and later
 * sorts the answer into success or error by its status code. The converter does the reading of
 * records, its methods calling one another from the whole challenge or round list down to single
 * targets and weapon prizes. The callbacks carry their own copy of the converter, so an answer
 * does not need the handler that asked for it.
 */
#include "game/shootingrange/handler.h"

#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::shootingrange {

namespace {

// Lowers the letters A to Z by plain arithmetic, so the result does not depend on the locale: 'G'
// is 71, and 71 - 65 + 97 gives 103, which is 'g'. Other bytes, such as those of UTF-8 sequences,
// pass through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

// Keeps the prizes in the order received and drops none, even one whose category is not
// recognised.
std::vector<WeaponPrize> ConvertWeaponPrizes(const MetadataConverter& converter, const JsonValue& array) {
    std::vector<WeaponPrize> prizes;
    for (const JsonValue& item : array.Items()) prizes.push_back(converter.ConvertWeaponPrize(item));
    return prizes;
}

}  // namespace

// Matches without regard to case, so "GOLD" and "gold" read alike. The words must otherwise be
// exact: "gems" gives Gem, while a singular "gem" matches nothing and ends as Gold, like every
// other unknown word.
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

// An unknown word gives None here, unlike an unknown target type, which falls back to a real
// value. A new category therefore needs its own line, in lower case, before its prizes carry it.
weapons::Category MetadataConverter::ConvertCategory(std::string_view text) {
    const std::string lower = Lower(text);
    if (lower == "pistol") return weapons::Category::Pistol;
    if (lower == "shotgun") return weapons::Category::Shotgun;
    if (lower == "deziverifle") return weapons::Category::DeziveRifle;
    if (lower == "assaultrifle") return weapons::Category::AssaultRifle;
    return weapons::Category::None;
}

WeaponPrize MetadataConverter::ConvertWeaponPrize(const JsonValue& m) const {
    WeaponPrize prize;
    prize.Tier = m["tier"].AsInt();
    prize.WeaponId = m["weaponId"].AsString();
    prize.AlreadyHasThisWeapon = m["alreadyHasThisWeapon"].AsBool();
    prize.WeaponCategory = ConvertCategory(m["weaponCategory"].AsString());
    return prize;
}

Target MetadataConverter::ConvertTarget(const JsonValue& m) const {
    Target target;
    // The text is kept as it was sent because it is read twice: the type ignores case, the test
    // for a prize further down does not.
    const std::string type = m["type"].AsString();
    target.Type = ConvertTargetType(type);
    target.Amount = m["amount"].AsInt();
    target.Chance = m["chance"].AsFloat();
    // Only the exact wire word carries a weapon: "Weapon" is a weapon target without a prize.
    if (type == "weapon" && m["prize"].IsObject()) target.TargetPrize.Weapon = ConvertWeaponPrize(m["prize"]);
    return target;
}

// Copies the record field by field into a new challenge on each call, so an older challenge that a
// caller still holds is not altered by a later answer.
ChallengePtr MetadataConverter::ConvertChallenge(const JsonValue& m) const {
    auto c = std::make_shared<ShootingRangeChallenge>();
    c->InteractionId = m["interactionId"].AsString();
    c->CurrentChallengeNumber = m["currentChallengeNumber"].AsInt();
    // The moment is read as a double and then cut to whole seconds: 1700000000.9 becomes
    // 1700000000. A double holds whole seconds of this size exactly, so nothing but the fraction
    // is lost.
    c->FreeChallengeAt = DateTime::FromUnixSeconds(static_cast<std::int64_t>(m["unixFreeChallengeAt"].AsDouble()));
    c->FreeContinueAt = DateTime::FromUnixSeconds(static_cast<std::int64_t>(m["unixFreeContinueAt"].AsDouble()));
    c->StartChallengeCost = m["startChallengeCost"].AsInt();
    c->ContinueCost = m["continueCost"].AsInt();
    c->ContinueCount = m["continueCount"].AsInt();
    c->CurrentRoundNumber = m["currentRoundNumber"].AsInt();
    c->CompletedChallenges = m["completedChallenges"].AsInt();
    c->HasFreeChallenge = m["hasFreeChallenge"].AsBool();
    c->CanReceiveCashBackGems = m["canReceiveCashBackGems"].AsBool();
    c->IsOnChallenge = m["isOnChallenge"].AsBool();
    c->IsOnCollectPrizes = m["isOnCollectPrizes"].AsBool();
    c->IsOnLoseChallenge = m["isOnLoseChallenge"].AsBool();
    c->WonChallenge = m["wonChallenge"].AsBool();
    c->StartedWithFreeChallenge = m["startedWithFreeChallenge"].AsBool();
    c->StartedWithRestoreFromInterruption = m["startedWithRestoreFromInterruption"].AsBool();
    c->GemsSpentOnContinuing = m["gemsSpentOnContinuing"].AsInt();
    c->FreeContinueRound = m["freeContinueRound"].AsInt();
    c->SetHasFreeAdContinueTestGroup(m["hasFreeAdContinueTestGroup"].AsBool());
    c->WaitTimeToFreeContinueInHours = m["waitTimeToFreeContinueInHours"].AsInt();
    const JsonValue accumulated = m["accumulatedPrizes"];
    // Gold is read as 64 bits, here and among the prizes to collect, while the other amounts are
    // read with AsInt. Reading it like the others could cut off large sums.
    c->Accumulated.Gold = accumulated["gold"].AsInt64();
    c->Accumulated.Gems = accumulated["gems"].AsInt();
    c->Accumulated.PvpTokens = accumulated["pvpTokens"].AsInt();
    // Skins are only counted while they accumulate; the prizes to collect name them one by one
    // through their ids instead.
    c->Accumulated.Skins = accumulated["skins"].AsInt();
    c->Accumulated.CashBackGems = accumulated["cashBackGems"].AsInt();
    c->Accumulated.WeaponPrizes = ConvertWeaponPrizes(*this, accumulated["weaponPrizes"]);
    const JsonValue collect = m["prizesToCollect"];
    c->ToCollect.Gold = collect["gold"].AsInt64();
    c->ToCollect.Gems = collect["gems"].AsInt();
    c->ToCollect.PvpTokens = collect["pvpTokens"].AsInt();
    c->ToCollect.WeaponPrizes = ConvertWeaponPrizes(*this, collect["weaponPrizes"]);
    for (const JsonValue& id : collect["skinIds"].Items()) c->ToCollect.SkinIds.push_back(id.AsString());
    c->ToCollect.Collected = collect["collected"].AsBool();
    return c;
}

// Rounds and their targets stay in the order received. A round's number comes from its record and
// is not worked out from its place in the list.
RoundListPtr MetadataConverter::ConvertRoundList(const JsonValue& m) const {
    auto list = std::make_shared<RoundList>();
    for (const JsonValue& r : m["rounds"].Items()) {
        Round round;
        round.Number = r["number"].AsInt();
        round.IsBonus = r["isBonus"].AsBool();
        round.IsJackpot = r["isJackpot"].AsBool();
        for (const JsonValue& t : r["targets"].Items()) round.Targets.push_back(ConvertTarget(t));
        // The round is moved, not copied, to spare copying its targets; it must not be read after
        // this.
        list->Rounds.push_back(std::move(round));
    }
    return list;
}

// Reads the index as it was sent and leaves the targets in the order received, since sorting or
// filtering them here would change what an index into the list points at.
ChooseTargetData MetadataConverter::ConvertChooseTargetData(const JsonValue& m) const {
    ChooseTargetData data;
    data.ChosenTargetIndex = m["chosenTargetIndex"].AsInt();
    for (const JsonValue& t : m["targets"].Items()) data.Targets.push_back(ConvertTarget(t));
    return data;
}

Handler::Handler(metagame::IMetagameCommunication& socketHandler)
    : _routeBuilder("metagame", HandlerName), _socketHandler(socketHandler) {}

void Handler::Send(const JsonValue& request, std::string_view action, OnAnswer onSuccess, OnError onError,
                   bool isParallel) {
    // The route is built before anything is sent, and the action's text is not used after that, so
    // the view need not outlive this call.
    const std::string route = _routeBuilder.RouteForAction(action);
    // Owns both callbacks and captures nothing of the handler, which may be gone by the time the
    // answer comes.
    auto answer = [onSuccess = std::move(onSuccess), onError = std::move(onError)](const JsonValue& json) {
        // An answer that is not an object is replaced by an empty one, so the code and the message
        // are looked up in an object in either case.
        const JsonValue response = json.IsObject() ? json : JsonValue::Object();
        const std::string code = response["code"].AsString();
        if (net::KarvexStatusCodes::IsSuccess(code)) {
            // An empty callback is skipped, because calling an empty std::function throws.
            if (onSuccess) onSuccess(response);
        } else if (onError) {
            onError(ErrorCodes::CreateError(code, response["msg"].AsString()));
        }
    };
    if (isParallel) {
        // The answer is moved in just one of the two branches, so neither can send callbacks that
        // were already moved away.
        _socketHandler.SendRequestParallel(route, request, std::move(answer));
    } else {
        _socketHandler.SendRequest(route, request, std::move(answer));
    }
}

// Serves the actions that send an empty request and want nothing but the challenge back. They all
// go the ordinary way, not the parallel one.
void Handler::SendForChallenge(std::string_view action, OnChallenge onSuccess, OnError onError) {
    Send(
        JsonValue::Object(), action,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer["shootingRangeChallenge"]));
        },
        std::move(onError), false);
}

void Handler::GetRounds(OnRounds onSuccess, OnError onError) {
    Send(
        JsonValue::Object(), getRoundsAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            // The rounds and the challenge come from the same answer, so the caller gets a pair
            // that belongs together.
            RoundListPtr rounds = converter.ConvertRoundList(answer["roundList"]);
            ChallengePtr challenge = converter.ConvertChallenge(answer["shootingRangeChallenge"]);
            if (onSuccess) onSuccess(challenge, rounds);
        },
        std::move(onError), false);
}

// Reads the same answer as SendForChallenge but does not use it, because this request is the one
// sent in parallel.
void Handler::GetChallenge(OnChallenge onSuccess, OnError onError) {
    Send(
        JsonValue::Object(), getChallengeAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer["shootingRangeChallenge"]));
        },
        std::move(onError), true);
}

void Handler::CanStartChallenge(OnChallenge onSuccess, OnError onError) {
    SendForChallenge(canStartChallengeAction, std::move(onSuccess), std::move(onError));
}

void Handler::StartChallenge(bool useAds, OnCost onSuccess, OnError onError) {
    // The request tells the server whether ads are used; the cost handed on is the one it answers
    // with, not one computed here.
    Send(
        JsonValue::Object({{"useAds", useAds}}), startChallengeAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            const CostData cost{answer["hardCurrencyCost"].AsInt()};
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer["shootingRangeChallenge"]), cost);
        },
        std::move(onError), false);
}

void Handler::ChooseTarget(OnChoose onSuccess, OnError onError) {
    Send(
        JsonValue::Object(), chooseTargetAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            const ChooseTargetData data = converter.ConvertChooseTargetData(answer["chooseTargetData"]);
            ChallengePtr challenge = converter.ConvertChallenge(answer["shootingRangeChallenge"]);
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

void Handler::ContinueChallengeAfterLose(bool useAds, OnContinue onSuccess, OnError onError) {
    Send(
        JsonValue::Object({{"useAds", useAds}}), continueChallengeAfterLoseAction,
        [converter = _metadataConverter, onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            const CostData cost{answer["hardCurrencyCost"].AsInt()};
            // The multiplier is handed on beside the challenge and is not applied to any amount
            // here.
            const float multiplier = answer["currencyMultiplier"].AsFloat();
            if (onSuccess) onSuccess(converter.ConvertChallenge(answer["shootingRangeChallenge"]), cost, multiplier);
        },
        std::move(onError), false);
}

void Handler::GetNumberOfTargetsOnCurrentRound(OnNumberOfTargets onSuccess, OnError onError) {
    // The one action whose answer is read without a challenge, so its callback needs no converter.
    Send(
        JsonValue::Object(), getNumberOfTargetsOnCurrentRoundAction,
        [onSuccess = std::move(onSuccess)](const JsonValue& answer) {
            if (onSuccess) onSuccess(NumberOfTargetsData{answer["numberOfTargets"].AsInt()});
        },
        std::move(onError), false);
}

}  // namespace karvex::shootingrange
