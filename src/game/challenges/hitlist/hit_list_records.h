#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/ordered_map.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/metagame/core/payloads.h"

namespace karvex::challenges::hitlist {

/// One special bullet of a challenge's reward.
struct SpecialBullet {
    std::string id;
    int amount = 0;

    void Describe(Fields& fields);
};

/// One pattern or decal of a challenge's reward.
struct TemporaryBoost {
    std::string id;
    int amount = 0;

    void Describe(Fields& fields);
};

/// What a challenge grants, as the list shows it; a claim grants the receipt that it answers.
struct Reward {
    int gems = 0;
    int gold = 0;
    std::vector<std::string> gears;
    std::vector<std::string> weapons;
    std::vector<SpecialBullet> specialBullets;
    std::vector<TemporaryBoost> temporaryBoosts;
    int tokens = 0;
    /// The battle pass's experience.
    int xpPoints = 0;
    OrderedMap<std::string, int> genericCurrencies;

    void Describe(Fields& fields);
    /// The currencies summed; the rest left empty.
    Reward operator+(const Reward& other) const;
};

/// One mission of the hit list.
struct Challenge {
    std::string id;
    std::string segmentId;
    /// "premium" and "premiumPlus" reserve it to the subscribers of Premium or of Devevar Idad.
    std::string level;
    std::string rotation;
    std::string type;
    /// The target.
    int value = 0;
    int progress = 0;
    bool claimed = false;
    /// The target and the progress as shown: set on receipt, never sent.
    float ValueAsFloat = 0;
    float ProgressAsFloat = 0;
    std::string claimableId;
    Reward reward;
    std::optional<OrderedMap<std::string, std::string>> metadata;

    void Describe(Fields& fields);

    int DisplayValue() const;
    int DisplayProgress() const;
    /// Above 1 past the target; 0 for a target of 0, which draws an empty bar.
    float NormalizedProgress() const;
    bool IsCompleted() const { return ValueAsFloat <= ProgressAsFloat; }
    bool IsPremium() const { return level == "premium"; }
    bool IsPremiumPlus() const { return level == "premiumPlus"; }
    bool IsPremiumOrPremiumPlusChallenge() const { return IsPremium() || IsPremiumPlus(); }
    /// The single-player subscription is active.
    static bool IsPlayerPremium();
    /// The multiplayer subscription is active.
    static bool IsPlayerPremiumPlus();
};

/// The fields that the daily and the weekly set share.
struct HitListSet {
    std::string id;
    std::string segmentId;
    std::string rotation;
    /// The display order.
    std::vector<Challenge> challenges;
    DateTime expire_at;

    void Describe(Fields& fields);
    /// A challenge is completed and not claimed.
    bool HasPendingRewards() const;
};

struct Daily : HitListSet {};
struct Weekly : HitListSet {};

struct HitList {
    std::optional<Daily> daily;
    std::optional<Weekly> weekly;

    void Describe(Fields& fields);
};

/// The answer of "getHitList" and the body of the push "hitListState".
struct HitListResponse : metagame::BasePayloadResponse {
    std::optional<HitList> hitList;

    void Describe(Fields& fields);
    bool HasPendingRewards() const;
    /// Empty for a set that is absent.
    const std::vector<Challenge>& DailyChallenges() const;
    const std::vector<Challenge>& WeeklyChallenges() const;
};

/// What a claim granted: the handler's claim answer. It stands here beside the other records, not in the handler,
/// since the hit list service's interface hands it on without knowing the handler.
struct ApplyClaimResponse : metagame::BasePayloadResponse {
    economy::ClaimableReceipt receipt;

    void Describe(Fields& fields);
};

KARVEX_ENUM(GlobalIconProviderType, Currency = 0, Gear = 1, Weapon = 2, PatternDecal = 3, SpecialBullet = 4,
            HitListMission = 5, Lootbox = 6);

/// One reward as a row shows it: its kind, the item's id (or the currency's name) and the amount.
struct HitListMissionRewardEntry {
    GlobalIconProviderType Type = GlobalIconProviderType::Currency;
    std::string Id;
    std::int64_t Amount = 0;

    bool operator==(const HitListMissionRewardEntry&) const = default;
};

}  // namespace karvex::challenges::hitlist
