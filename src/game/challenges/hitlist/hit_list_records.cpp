/*
 * Maps the hit list's records to named fields and answers the questions asked of them: what to
 * display, what is complete, what waits to be claimed. A response holds an optional list, which
 * holds an optional daily and weekly set, which hold challenges by value. Questions about rewards
 * pass down that chain, and an absent link counts as empty. Completion and display go by the float
 * pair, not by the described integers.
 */
#include "game/challenges/hitlist/hit_list_records.h"

#include <cmath>

#include "base/fields.h"
#include "game/app/holdings.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::challenges::hitlist {

void SpecialBullet::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
}

void TemporaryBoost::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
}

void Reward::Describe(Fields& fields) {
    fields("gems", gems);
    fields("gold", gold);
    fields("gears", gears);
    fields("weapons", weapons);
    fields("specialBullets", specialBullets);
    fields("temporaryBoosts", temporaryBoosts);
    fields("tokens", tokens);
    fields("xpPoints", xpPoints);
    fields("genericCurrencies", genericCurrencies);
}

Reward Reward::operator+(const Reward& other) const {
    Reward sum;
    sum.gems = gems + other.gems;
    sum.gold = gold + other.gold;
    sum.tokens = tokens + other.tokens;
    return sum;
}

// ValueAsFloat and ProgressAsFloat are not described here. Until they are set, both are 0 and
// IsCompleted already holds, since 0 <= 0.
void Challenge::Describe(Fields& fields) {
    fields("id", id);
    fields("segmentId", segmentId);
    fields("level", level);
    fields("rotation", rotation);
    fields("type", type);
    fields("value", value);
    fields("progress", progress);
    fields("claimed", claimed);
    fields("claimableId", claimableId);
    fields("reward", reward);
    fields("metadata", metadata).OmitNull();
}

// Rounds down, as DisplayProgress does, so 9.7 of 10 shows as 9 and never as a target already
// reached.
int Challenge::DisplayValue() const {
    return static_cast<int>(std::floor(ValueAsFloat));
}

int Challenge::DisplayProgress() const {
    return static_cast<int>(std::floor(ProgressAsFloat));
}

// The negated comparison also catches a NaN target. The ratio is not clamped: 15 of 10 gives 1.5.
float Challenge::NormalizedProgress() const {
    // A target of 0 would divide into NaN or infinity, which a bar cannot draw.
    if (!(ValueAsFloat > 0)) return 0;
    return ProgressAsFloat / ValueAsFloat;
}

// Looked up on each call, and a missing interactor counts as not subscribed.
bool Challenge::IsPlayerPremium() {
    const auto* interactor = app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>();
    return interactor && interactor->IsSubscriber();
}

bool Challenge::IsPlayerPremiumPlus() {
    const auto* interactor = app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>();
    return interactor && interactor->IsSubscriber();
}

void HitListSet::Describe(Fields& fields) {
    fields("id", id);
    fields("segmentId", segmentId);
    fields("rotation", rotation);
    fields("challenges", challenges);
    fields("expire_at", expire_at);
}

bool HitListSet::HasPendingRewards() const {
    for (const Challenge& challenge : challenges) {
        if (challenge.IsCompleted() && !challenge.claimed) return true;
    }
    return false;
}

void HitList::Describe(Fields& fields) {
    fields("daily", daily).OmitNull();
    fields("weekly", weekly).OmitNull();
}

void HitListResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hitList", hitList).OmitNull();
}

bool HitListResponse::HasPendingRewards() const {
    if (!hitList) return false;
    if (hitList->daily && hitList->daily->HasPendingRewards()) return true;
    return hitList->weekly && hitList->weekly->HasPendingRewards();
}

const std::vector<Challenge>& HitListResponse::DailyChallenges() const {
    // Static because the function returns a reference, which must outlive the call. Otherwise the
    // reference points into this response, and it dangles once the response is replaced or
    // destroyed.
    static const std::vector<Challenge> none;
    return hitList && hitList->daily ? hitList->daily->challenges : none;
}

const std::vector<Challenge>& HitListResponse::WeeklyChallenges() const {
    static const std::vector<Challenge> none;
    return hitList && hitList->weekly ? hitList->weekly->challenges : none;
}

void ApplyClaimResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("receipt", receipt);
}

}  // namespace karvex::challenges::hitlist
