#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/core/payloads.h"

namespace karvex::campaign {
class RegionData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::offers {
class OfferItem;
}

namespace karvex::economy {

/// A time-limited offer of one weapon that a stretch of good play earns, as the game uses it. Buying it is buying the
/// weapon for hard currency; the offer gives back a share of that price as hard currency.
struct PerformanceRewardOffer {
    bool IsActive = false;
    bool WasRefused = false;
    bool WasPurchased = false;
    float RewardHardCurrencyMultiplier = 0;
    DateTime StartTime;
    DateTime ExpireTime;
    /// The zero date while it was never refused.
    DateTime RefusedAt;
    DateTime PurchasedAt;
    /// The inventory's weapon, found when the offer was made; it reads empty once that inventory is replaced (another
    /// profile loaded) while the offer is still held, so each use checks.
    Ref<weapons::WeaponData> WeaponData;
    /// What the weapon cost when it was bought. A sale of the weapon may end with the purchase, and the reward stays
    /// that of the price paid.
    std::optional<int> PaidHardCurrency;

    /// The weapon's hard-currency price (the one paid, once bought) times the multiplier, rounded up; 0 for a weapon
    /// without such a price.
    int RewardHardCurrency() const;
    /// Negative once the offer has expired.
    TimeSpan RemainingTime() const;
    /// Active, neither bought nor refused; expiry plays no part.
    bool IsValid() const { return IsActive && !WasPurchased && !WasRefused; }
    /// The weapon, then the reward's hard currency when there is any.
    std::vector<offers::OfferItem> GenerateOfferItems() const;
};

/// The record of one offer that the offer client, the device store and the game server pass between them.
struct PerformanceRewardOfferMetagamedata {
    /// False while it was made or changed on the device and the server has not confirmed it.
    bool IsOnServer = false;
    bool IsActive = false;
    bool Refused = false;
    bool Purchased = false;
    std::string WeaponId;
    float RewardHardCurrencyMultiplier = 0;
    DateTime StartTime;
    DateTime ExpireTime;
    DateTime RefusedAt;
    DateTime PurchasedAt;

    bool operator==(const PerformanceRewardOfferMetagamedata&) const = default;
};

/// The wire form of one offer; times are whole Unix seconds.
struct PerformanceRewardPlayerOffer {
    std::string weaponId;
    float rewardHardCurrencyMultiplier = 0;
    bool isActive = false;
    bool refused = false;
    bool purchased = false;
    std::int64_t unixStartTime = 0;
    std::int64_t unixExpireTime = 0;
    std::int64_t unixRefusedAt = 0;
    std::int64_t unixPurchasedAt = 0;

    void Describe(Fields& fields);
};

/// The configured offer of one campaign region.
struct PerformanceRewardOfferInfo {
    int RegionNumber = 0;
    std::string WeaponId;
    float RewardHardCurrencyMultiplier = 0;
    int DurationInHours = 0;
};

/// Two offer infos are one when their weapon, region and duration match and their multipliers differ by less than
/// a thousandth.
struct OfferInfoEqualityComparer {
    bool operator()(const PerformanceRewardOfferInfo& left, const PerformanceRewardOfferInfo& right) const;
};

struct PerformanceRewardRemoteConfig;

/// One offer info as the configuration carries it.
struct PerformanceRewardOfferInfoPayload {
    int regionNumber = 0;
    std::string weaponId;
    float rewardHardCurrencyMultiplier = 0;
    int durationInHours = 0;

    void Describe(Fields& fields);
    PerformanceRewardOfferInfo Convert() const;
};

/// The configuration as the server sends it, under "performanceRewardConfig".
struct PerformanceRewardRemoteConfigPayload : remoteconfig::BaseRemoteConfigPayload<PerformanceRewardRemoteConfig> {
    bool enabled = false;
    /// One member per offer info, in the server's order.
    JsonValue offerInfos;

    void Describe(Fields& fields);
    PerformanceRewardRemoteConfig Convert() const override;
};

/// Switches performance rewards on and names one offer per campaign region.
struct PerformanceRewardRemoteConfig
    : remoteconfig::BackendConfig<PerformanceRewardRemoteConfig, "PerformanceRewardRemoteConfig"> {
    using Payload = PerformanceRewardRemoteConfigPayload;

    bool IsEnabled = false;
    /// By the server's keys, in its order; offers are looked up by region number.
    OrderedMap<std::string, PerformanceRewardOfferInfo> OfferInfos;

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
    void Describe(Fields& fields);
};

/// Why an operation of the feature failed; the values are fixed.
KARVEX_ENUM(PerformanceRewardError, ServerNotFounded = 0, OfferAlreadyExists = 1, NotExistsCurrentOffer = 2,
            NotFoundOfferWithTheGivenWeaponId = 3, NotFoundOfferWithTheGivenRegionNumber = 4,
            NotFoundWeaponIdForCompletedRegion = 5, NotFoundWeaponDataWithGivenWeaponId = 6, FeatureNotEnabled = 7);

struct PerformanceRewardErrorMessages {
    static constexpr const char* OfferAlreadyExists = "PlayerOffer already exist";
    static constexpr const char* NotFoundWeaponId = "Not found offer with given weaponID";
    static constexpr const char* NotFoundRegionNumber = "Not found offer with given regionNumber";

    /// By the whole text, with case; anything else means the server could not be reached.
    static PerformanceRewardError GetErrorByMessage(const std::string& message);
};

using PerformanceRewardErrorCallback = std::function<void(PerformanceRewardError)>;

/// What the whole feature reads of the campaign and the inventory.
struct PerformanceRewardsUtils {
    /// The last city, in the profile's order, whose spec ops are all completed.
    static Ref<campaign::RegionData> GetLastCompletedRegion();
    /// 0 when there is none.
    static int GetLastCompletedRegionNumber();
    /// The number after the last completed region's, or 0 when there is none; offers are created for it.
    static int GetNextRegionToUnlockNumber();
    /// The first available weapon of the inventory with that unique id.
    static Ref<weapons::WeaponData> GetWeaponDataById(const std::string& weaponId);
};

// The requests and answers of the game server's "performanceRewardHandler".

struct CreatePlayerOfferRequest {
    int regionNumber = 0;
    void Describe(Fields& fields);
};

struct SyncPlayerOfferRequest {
    PerformanceRewardPlayerOffer playerOffer;
    void Describe(Fields& fields);
};

struct SyncPlayerOfferListRequest {
    std::vector<PerformanceRewardPlayerOffer> playerOffers;
    void Describe(Fields& fields);
};

struct GetAllPlayerOffersRequest {
    void Describe(Fields&) {}
};

/// The answers keep their offers as JSON, so that a missing array reads as empty and null entries can be skipped.
struct GetAllPlayerOffersResponse : metagame::BasePayloadResponse {
    JsonValue allPlayerOffers;
    void Describe(Fields& fields);
};

struct CreatePlayerOfferResponse : metagame::BasePayloadResponse {
    JsonValue playerOffer;
    void Describe(Fields& fields);
};

struct SyncPlayerOfferResponse : metagame::BasePayloadResponse {
    JsonValue syncedPlayerOffer;
    void Describe(Fields& fields);
};

struct SyncPlayerOfferListResponse : metagame::BasePayloadResponse {
    JsonValue syncedPlayerOffers;
    void Describe(Fields& fields);
};

struct SyncOfflinePurchasedOfferRequest {
    int weaponMultiplierGroup = 0;
    /// Unix seconds of the purchase made while offline; left out when the record has no time. The server charges the
    /// price that the weapon had then, as a sale that has ended since must not raise it.
    std::optional<std::int64_t> purchasedAt;
    void Describe(Fields& fields);
};

struct SyncedTutorialOfflinePurchaseData {
    int PlayerGems = 0;
};

struct SyncOfflinePurchasedOfferResponse {
    std::string Code;
    std::string Msg;
    SyncedTutorialOfflinePurchaseData SyncedTutorialOfflinePurchaseData;
};

struct SyncOfflinePurchasedOfferResponsePayload {
    struct Data {
        int playerGems = 0;
        void Describe(Fields& fields);
    };

    std::string code;
    std::string msg;
    Data syncedTutorialOfflinePurchaseData;

    void Describe(Fields& fields);
    SyncOfflinePurchasedOfferResponse Convert() const {
        return {code, msg, {syncedTutorialOfflinePurchaseData.playerGems}};
    }
};

}  // namespace karvex::economy
