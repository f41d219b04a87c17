/*
 * Works out what a performance reward offer is worth and contains, and which campaign region the
 * feature is concerned with. The reward calculation feeds the item list, so the displayed price
 * and the granted items rest on the same figure. Configuration arrives as a payload, is turned
 * into a config by Convert, and is then compared with another one through IsDifferent. The region
 * helpers derive their answers from the running game's user at each call and keep no state, so
 * they need a loaded profile. The Describe methods name the fields of the messages exchanged with
 * the server.
 */
#include "game/economy/performancerewards/performance_reward_offer.h"

#include <cmath>

#include "base/fields.h"
#include "framework/core/time/app_date_time.h"
#include "game/app/app.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/offers/special/special_offer_item.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

int PerformanceRewardOffer::RewardHardCurrency() const {
    // A recorded payment takes precedence and needs no weapon, so the reward can still be computed
    // after the weapon reference has become empty.
    const std::optional<int> price = PaidHardCurrency ? PaidHardCurrency
                                     : WeaponData     ? WeaponData->HardCurrencyCost()
                                                      : std::nullopt;
    if (!price) return 0;
    // Rounding up favours the player: a price of 99 with a multiplier of 0.5 gives 49.5, hence 50.
    return static_cast<int>(std::ceil(static_cast<float>(*price) * RewardHardCurrencyMultiplier));
}

TimeSpan PerformanceRewardOffer::RemainingTime() const {
    // ExpireTime must be in UTC, since it is measured against the app clock's UTC time.
    return ExpireTime - App::DateTime().UtcNow();
}

// Either part may be absent. With an empty weapon reference but a recorded payment, the list holds
// the currency alone; with neither, it is empty.
std::vector<offers::OfferItem> PerformanceRewardOffer::GenerateOfferItems() const {
    std::vector<offers::OfferItem> items;
    if (WeaponData) items.emplace_back(Ref<core::ItemData>(WeaponData.Get()), 1);
    if (const int reward = RewardHardCurrency(); reward > 0) {
        items.emplace_back(Ref<core::ItemData>(&App::User().HardCurrencyData()), reward);
    }
    return items;
}

// The quoted names are the keys of the wire form, so they have to stay in step with the server
// even if a member is renamed.
void PerformanceRewardPlayerOffer::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("rewardHardCurrencyMultiplier", rewardHardCurrencyMultiplier);
    fields("isActive", isActive);
    fields("refused", refused);
    fields("purchased", purchased);
    fields("unixStartTime", unixStartTime);
    fields("unixExpireTime", unixExpireTime);
    fields("unixRefusedAt", unixRefusedAt);
    fields("unixPurchasedAt", unixPurchasedAt);
}

bool OfferInfoEqualityComparer::operator()(const PerformanceRewardOfferInfo& left,
                                           const PerformanceRewardOfferInfo& right) const {
    // The tolerance absorbs float noise: 0.25 and 0.2504 count as equal, 0.25 and 0.252 do not.
    return left.WeaponId == right.WeaponId && left.RegionNumber == right.RegionNumber &&
           std::fabs(left.RewardHardCurrencyMultiplier - right.RewardHardCurrencyMultiplier) < 0.001F &&
           left.DurationInHours == right.DurationInHours;
}

void PerformanceRewardOfferInfoPayload::Describe(Fields& fields) {
    fields("regionNumber", regionNumber);
    fields("weaponId", weaponId);
    fields("rewardHardCurrencyMultiplier", rewardHardCurrencyMultiplier);
    fields("durationInHours", durationInHours);
}

PerformanceRewardOfferInfo PerformanceRewardOfferInfoPayload::Convert() const {
    return {.RegionNumber = regionNumber,
            .WeaponId = weaponId,
            .RewardHardCurrencyMultiplier = rewardHardCurrencyMultiplier,
            .DurationInHours = durationInHours};
}

void PerformanceRewardRemoteConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("offerInfos", offerInfos);
}

PerformanceRewardRemoteConfig PerformanceRewardRemoteConfigPayload::Convert() const {
    PerformanceRewardRemoteConfig config;
    config.IsEnabled = enabled;
    // Without an object there are no members to walk; the config keeps the enabled flag and has no
    // offers.
    if (!offerInfos.IsObject()) return config;
    for (const auto& [key, value] : offerInfos.Members()) {
        // If a key occurs twice, the later entry replaces the earlier one.
        config.OfferInfos.insert_or_assign(key, FromJson<PerformanceRewardOfferInfoPayload>(value).Convert());
    }
    return config;
}

bool PerformanceRewardRemoteConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<PerformanceRewardRemoteConfig>(otherRemoteConfig);
    // The size check must come before the loops, which test only their own iterator for the end
    // and advance the other in step.
    if (!other || IsEnabled != other->IsEnabled || OfferInfos.size() != other->OfferInfos.size()) return true;
    // Keys are compared by position, so the same offers in another order count as a difference: a,
    // b against b, a returns true.
    for (auto mine = OfferInfos.begin(), theirs = other->OfferInfos.begin(); mine != OfferInfos.end();
         ++mine, ++theirs) {
        if (mine->first != theirs->first) return true;
    }
    for (auto mine = OfferInfos.begin(), theirs = other->OfferInfos.begin(); mine != OfferInfos.end();
         ++mine, ++theirs) {
        if (!OfferInfoEqualityComparer{}(mine->second, theirs->second)) return true;
    }
    return false;
}

void PerformanceRewardRemoteConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
}

PerformanceRewardError PerformanceRewardErrorMessages::GetErrorByMessage(const std::string& message) {
    if (message == OfferAlreadyExists) return PerformanceRewardError::OfferAlreadyExists;
    if (message == NotFoundWeaponId) return PerformanceRewardError::NotFoundOfferWithTheGivenWeaponId;
    if (message == NotFoundRegionNumber) return PerformanceRewardError::NotFoundOfferWithTheGivenRegionNumber;
    return PerformanceRewardError::ServerNotFounded;
}

// The walk does not stop at a gap: with cities 1 and 3 completed and 2 not, the result is 3.
// Primary missions are not looked at.
Ref<campaign::RegionData> PerformanceRewardsUtils::GetLastCompletedRegion() {
    Ref<campaign::RegionData> last;
    for (const Ref<campaign::RegionData>& region : App::User().Regions()) {
        // A city without spec ops, such as the one that closes the map, has nothing to finish: an empty list reads as
        // all completed, and would count that city as done from the start, offering the region after it at once.
        const campaign::LevelList& specOps = region->SpecialLevels();
        if (region->Name().starts_with("City") && specOps.Count() > 0 && specOps.IsAllCompleted()) last = region;
    }
    return last;
}

// A completed region numbered 0 gives the same result as none, so code that must tell the two
// apart should use GetLastCompletedRegion.
int PerformanceRewardsUtils::GetLastCompletedRegionNumber() {
    const Ref<campaign::RegionData> region = GetLastCompletedRegion();
    return region ? region->Number() : 0;
}

// While this returns 3, won headshots are stored under region 3; once that region's spec ops are
// completed, GetLastCompletedRegionNumber returns 3 and the headshot figure reads that same entry.
// Nothing here checks that a region with the returned number exists.
int PerformanceRewardsUtils::GetNextRegionToUnlockNumber() {
    const Ref<campaign::RegionData> region = GetLastCompletedRegion();
    return region ? region->Number() + 1 : 0;
}

// An unavailable weapon with the right id is passed over and the search goes on; the result is an
// empty reference when nothing matches.
Ref<weapons::WeaponData> PerformanceRewardsUtils::GetWeaponDataById(const std::string& weaponId) {
    for (const Ref<weapons::WeaponData>& weapon : App::User().Inventory().OfType<weapons::WeaponData>()) {
        if (weapon->Available() && weapon->UniqueId() == weaponId) return weapon;
    }
    return {};
}

void CreatePlayerOfferRequest::Describe(Fields& fields) {
    fields("regionNumber", regionNumber);
}

void SyncPlayerOfferRequest::Describe(Fields& fields) {
    fields("playerOffer", playerOffer);
}

void SyncPlayerOfferListRequest::Describe(Fields& fields) {
    fields("playerOffers", playerOffers);
}

void GetAllPlayerOffersResponse::Describe(Fields& fields) {
    // The base fields have to be described explicitly, as a derived Describe does not include them
    // by itself.
    BasePayloadResponse::Describe(fields);
    fields("allPlayerOffers", allPlayerOffers);
}

void CreatePlayerOfferResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("playerOffer", playerOffer);
}

void SyncPlayerOfferResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("syncedPlayerOffer", syncedPlayerOffer);
}

void SyncPlayerOfferListResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("syncedPlayerOffers", syncedPlayerOffers);
}

void SyncOfflinePurchasedOfferRequest::Describe(Fields& fields) {
    fields("weaponMultiplierGroup", weaponMultiplierGroup);
    fields("purchasedAt", purchasedAt);
}

void SyncOfflinePurchasedOfferResponsePayload::Data::Describe(Fields& fields) {
    fields("playerGems", playerGems);
}

// The nested data is described through its own Describe; Convert then copies its gem count into
// the form the game uses.
void SyncOfflinePurchasedOfferResponsePayload::Describe(Fields& fields) {
    fields("code", code);
    fields("msg", msg);
    fields("syncedTutorialOfflinePurchaseData", syncedTutorialOfflinePurchaseData);
}

}  // namespace karvex::economy
