/*
 * Holds the lookups and rules behind the challenge's data types, and turns a challenge into JSON
 * and back so that a persisted copy can be restored. Round and target lookups give null for a
 * position outside their list, so callers must test the pointer before using it. Error codes pass
 * through one list of accepted codes, which decides whether a code keeps its identity or becomes
 * the connection error. The writer and the reader share no table of keys: the same key strings are
 * spelled out on both sides and must change together.
 */
#include "game/challenges/shootingrange/model.h"

#include <algorithm>

#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"

namespace karvex::shootingrange {

// The array is never absent here (an absent wire array converts to an empty one), so there is nothing to replace first.
std::vector<WeaponPrize> AccumulatedPrizes::NewWeaponPrizes() const {
    std::vector<WeaponPrize> fresh;
    for (const WeaponPrize& prize : WeaponPrizes) {
        // Ownership is judged only by the flag stored with each prize: flags of false, true, false
        // give the first and third prizes. The result holds copies, so changing it leaves the
        // accumulated prizes as they were.
        if (!prize.AlreadyHasThisWeapon) fresh.push_back(prize);
    }
    return fresh;
}

// The order of the tests matters: the ads service is asked for only once the App is known to be
// valid. The answer can change between two calls on an unchanged challenge, since the stored flag
// may be true while the ads are not yet initialised.
bool ShootingRangeChallenge::HasFreeAdContinueTestGroup() const {
    // A challenge read while no App runs (a converter on its own, the game's teardown) has no ads service to ask.
    return App::IsValid() && App::Ads().Initialized() && _hasFreeAdContinueTestGroup;
}

const Round* RoundList::At(int roundNumber) const {
    // Round numbers start at 1 and the vector at 0: with five rounds, 5 gives Rounds[4], while 0
    // and 6 give null. An empty list gives null for every number.
    if (roundNumber < 1 || roundNumber > static_cast<int>(Rounds.size())) return nullptr;
    // This points into the vector itself, so it is valid only while the list lives and its rounds
    // are neither added to nor removed.
    return &Rounds[static_cast<std::size_t>(roundNumber - 1)];
}

const Target* ChooseTargetData::Chosen() const {
    // Unlike a round number, this index starts at 0: with three targets, 0 to 2 are valid and 3 is
    // not. A negative index must be refused before the cast below, which would turn it into a huge
    // unsigned one.
    if (ChosenTargetIndex < 0 || ChosenTargetIndex >= static_cast<int>(Targets.size())) return nullptr;
    return &Targets[static_cast<std::size_t>(ChosenTargetIndex)];
}

const std::vector<std::string>& ErrorCodes::ErrorCodeList() {
    // Built once, on the first call, and shared by reference afterwards. A new error code must be
    // entered here as well as declared, or CreateError replaces it with NoConnection. The order of
    // the entries has no effect there, since the list is only searched.
    static const std::vector<std::string> list = {
        NotEnabled,
        CodeSrcCantStartNewChallengeBecauseNotEnoughHardCurrency,
        CodeSrcCantStartChallengeBecauseIsOnCollectPrizes,
        CodeSrcCantStartChallengeBecauseIsOnLoseChallenge,
        CodeSrcCantChooseTargetBecauseIsNotOnChallenge,
        CodeSrcCantChooseTargetBecauseAlreadyPlayedLastRound,
        CodeSrcCantGiveUpBecauseIsNotOnChallengeOrOnLosePrizes,
        CodeSrcCantCollectPrizesBecauseIsNotOnCollectPrizes,
        CodeSrcCantConfirmCollectPrizesBecauseIsNotOnCollectPrizes,
        CodeSrcCantConfirmCollectPrizesBecausePrizesWasNotCollected,
        CodeSrcCantContinueChallengeAfterLoseBecauseNotEnoughHardCurrency,
        CodeSrcCantContinueChallengeAfterLoseBecauseIsNotOnLoseChallenge,
        CodeSrcCantConfirmLosePrizesBecauseIsNotOnLosePrizes,
        CodeSrcCantGetNumberOfTargetsOnCurrentRoundBecauseIsNotOnChallenge,
        CodeSrcCantContinueChallengeAfterLoseBecauseAdsAlreadyUsed,
    };
    return list;
}

ErrorData ErrorCodes::CreateError(const std::string& errorCode, const std::string& errorMessage) {
    const auto& list = ErrorCodeList();
    const bool known = std::find(list.begin(), list.end(), errorCode) != list.end();
    // Only the code is replaced; the message is kept either way. KVX-SRC-003 is listed and passes
    // unchanged, whereas KVX-SRC-001 is declared but not listed, so it comes out as NoConnection.
    return ErrorData(known ? errorCode : std::string(NoConnection), errorMessage);
}

namespace {

JsonValue WeaponPrizesToJson(const std::vector<WeaponPrize>& prizes) {
    JsonValue array = JsonValue::Array();
    for (const WeaponPrize& prize : prizes) {
        // The category is stored as its number, so renumbering the enum would change the meaning
        // of copies already saved.
        array.Append(JsonValue::Object({{"Tier", prize.Tier},
                                        {"WeaponId", prize.WeaponId},
                                        {"AlreadyHasThisWeapon", prize.AlreadyHasThisWeapon},
                                        {"WeaponCategory", static_cast<int>(prize.WeaponCategory)}}));
    }
    return array;
}

std::vector<WeaponPrize> WeaponPrizesFromJson(const JsonValue& array) {
    std::vector<WeaponPrize> prizes;
    // The stored copy may have been damaged on the device: an entry that is no object is skipped, and a category number
    // outside the list reads as none.
    for (const JsonValue& item : array.Items()) {
        if (!item.IsObject()) continue;
        WeaponPrize prize;
        prize.Tier = item["Tier"].AsInt();
        prize.WeaponId = item["WeaponId"].AsString();
        prize.AlreadyHasThisWeapon = item["AlreadyHasThisWeapon"].AsBool();
        const int category = item["WeaponCategory"].AsInt();
        // The range is tested on the plain number, before the cast, so that no value without a
        // matching category gets into the model. Pistol is the upper bound: a category numbered
        // above it would read back as None until this test is widened.
        prize.WeaponCategory = category >= 0 && category <= static_cast<int>(weapons::Category::Pistol)
                                   ? static_cast<weapons::Category>(category)
                                   : weapons::Category::None;
        prizes.push_back(std::move(prize));
    }
    return prizes;
}

}  // namespace

// The video-group flag is not stored: the copy only stands in while the server cannot answer, and the video paths then
// have no server to start or continue with.
JsonValue ChallengeToJson(const ShootingRangeChallenge& c) {
    JsonValue skinIds = JsonValue::Array();
    for (const std::string& id : c.PrizesToCollect.SkinIds) skinIds.Append(id);
    return JsonValue::Object({
        {"InteractionId", c.InteractionId},
        {"CurrentChallengeNumber", c.CurrentChallengeNumber},
        {"StartChallengeCost", c.StartChallengeCost},
        {"ContinueCost", c.ContinueCost},
        {"ContinueCount", c.ContinueCount},
        {"CurrentRoundNumber", c.CurrentRoundNumber},
        {"CompletedChallenges", c.CompletedChallenges},
        {"RoundCount", c.RoundCount},
        {"HasFreeChallenge", c.HasFreeChallenge},
        {"CanReceiveCashBackGems", c.CanReceiveCashBackGems},
        {"IsOnChallenge", c.IsOnChallenge},
        {"IsOnCollectPrizes", c.IsOnCollectPrizes},
        {"IsOnLoseChallenge", c.IsOnLoseChallenge},
        {"WonChallenge", c.WonChallenge},
        {"GemsSpentOnContinuing", c.GemsSpentOnContinuing},
        {"FreeContinueRound", c.FreeContinueRound},
        {"StartedWithFreeChallenge", c.StartedWithFreeChallenge},
        {"StartedWithRestoreFromInterruption", c.StartedWithRestoreFromInterruption},
        {"WaitTimeToFreeContinueInHours", c.WaitTimeToFreeContinueInHours},
        {"AccumulatedPrizes",
         JsonValue::Object({{"Gold", c.AccumulatedPrizes.Gold},
                            {"Gems", c.AccumulatedPrizes.Gems},
                            {"PvpTokens", c.AccumulatedPrizes.PvpTokens},
                            {"Skins", c.AccumulatedPrizes.Skins},
                            {"CashBackGems", c.AccumulatedPrizes.CashBackGems},
                            {"WeaponPrizes", WeaponPrizesToJson(c.AccumulatedPrizes.WeaponPrizes)}})},
        {"PrizesToCollect", JsonValue::Object({{"Gold", c.PrizesToCollect.Gold},
                                               {"Gems", c.PrizesToCollect.Gems},
                                               {"PvpTokens", c.PrizesToCollect.PvpTokens},
                                               {"WeaponPrizes", WeaponPrizesToJson(c.PrizesToCollect.WeaponPrizes)},
                                               {"SkinIds", skinIds},
                                               {"Collected", c.PrizesToCollect.Collected}})},
    });
}

ChallengePtr ChallengeFromJson(const JsonValue& json) {
    // Only these three shapes decide whether the text counts as a copy; the single fields are not
    // checked. The empty return is a null pointer, which callers must tell apart from a challenge
    // whose fields are all at their defaults.
    if (!json.IsObject() || !json["AccumulatedPrizes"].IsObject() || !json["PrizesToCollect"].IsObject()) return {};
    // Starts from the defaults, which the fields that are not stored keep: the two dates and the
    // video-group flag.
    auto c = std::make_shared<ShootingRangeChallenge>();
    c->InteractionId = json["InteractionId"].AsString();
    c->CurrentChallengeNumber = json["CurrentChallengeNumber"].AsInt();
    c->StartChallengeCost = json["StartChallengeCost"].AsInt();
    c->ContinueCost = json["ContinueCost"].AsInt();
    c->ContinueCount = json["ContinueCount"].AsInt();
    c->CurrentRoundNumber = json["CurrentRoundNumber"].AsInt();
    c->CompletedChallenges = json["CompletedChallenges"].AsInt();
    c->RoundCount = json["RoundCount"].AsInt();
    c->HasFreeChallenge = json["HasFreeChallenge"].AsBool();
    c->CanReceiveCashBackGems = json["CanReceiveCashBackGems"].AsBool();
    c->IsOnChallenge = json["IsOnChallenge"].AsBool();
    c->IsOnCollectPrizes = json["IsOnCollectPrizes"].AsBool();
    c->IsOnLoseChallenge = json["IsOnLoseChallenge"].AsBool();
    c->WonChallenge = json["WonChallenge"].AsBool();
    c->GemsSpentOnContinuing = json["GemsSpentOnContinuing"].AsInt();
    c->FreeContinueRound = json["FreeContinueRound"].AsInt();
    c->StartedWithFreeChallenge = json["StartedWithFreeChallenge"].AsBool();
    c->StartedWithRestoreFromInterruption = json["StartedWithRestoreFromInterruption"].AsBool();
    c->WaitTimeToFreeContinueInHours = json["WaitTimeToFreeContinueInHours"].AsInt();
    const JsonValue accumulated = json["AccumulatedPrizes"];
    // Gold is 64 bits wide in the model, unlike the other amounts, so it is read as such: a total
    // above 2,147,483,647 does not fit in a 32-bit int.
    c->AccumulatedPrizes.Gold = accumulated["Gold"].AsInt64();
    c->AccumulatedPrizes.Gems = accumulated["Gems"].AsInt();
    c->AccumulatedPrizes.PvpTokens = accumulated["PvpTokens"].AsInt();
    c->AccumulatedPrizes.Skins = accumulated["Skins"].AsInt();
    c->AccumulatedPrizes.CashBackGems = accumulated["CashBackGems"].AsInt();
    // Damaged entries are dropped on reading, so this list may come back shorter than it was
    // saved.
    c->AccumulatedPrizes.WeaponPrizes = WeaponPrizesFromJson(accumulated["WeaponPrizes"]);
    const JsonValue collect = json["PrizesToCollect"];
    c->PrizesToCollect.Gold = collect["Gold"].AsInt64();
    c->PrizesToCollect.Gems = collect["Gems"].AsInt();
    c->PrizesToCollect.PvpTokens = collect["PvpTokens"].AsInt();
    c->PrizesToCollect.WeaponPrizes = WeaponPrizesFromJson(collect["WeaponPrizes"]);
    for (const JsonValue& id : collect["SkinIds"].Items()) c->PrizesToCollect.SkinIds.push_back(id.AsString());
    c->PrizesToCollect.Collected = collect["Collected"].AsBool();
    return c;
}

}  // namespace karvex::shootingrange
