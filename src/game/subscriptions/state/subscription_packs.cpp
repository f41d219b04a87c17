/*
 * Carries out a subscription purchase from the choice of product id to the recorded expiry. While
 * selling, a pack asks the chooser factory for a chooser, which picks one of the buyable's ids by
 * remote configuration or price tier. Once billing reports an expiry, UpdateTime tells the Premium
 * interactor what was bought, with the bonus looked up by product id, then stores id and expiry on
 * the pack's temporary item and uploads the game. The bundle differs from a plain pack by its
 * context flag and its currency gift.
 */
#include "game/subscriptions/state/subscription_packs.h"

#include <algorithm>
#include <set>

#include "base/log.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/store/buyable_info.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/multipliers.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

KARVEX_ASSET(SubscriptionStoreItemPackData);
KARVEX_ASSET(SubscriptionBundleStoreItemPackData);
KARVEX_ASSET(MultiplayerSubscriptionItemData);
KARVEX_ASSET(WeeklySubscriptionItemData);

// UpdateTime dereferences the temporary item with no check, so a pack must have one by the time a
// purchase is reported.
void SubscriptionStoreItemPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields.Required("_temporaryItem", _temporaryItem);
    fields("_buyThanksTitle", _buyThanksTitle);
    fields("_buyThanksContent", _buyThanksContent);
}

// A pack without an item counts as not subscribed.
bool SubscriptionStoreItemPackData::IsSubscriber() const {
    return _temporaryItem && _temporaryItem->IsSubscriber();
}

// The checks run left to right, so the subscription is looked at only once the base pack allows
// the quantity and the application is valid.
bool SubscriptionStoreItemPackData::CanBuyApply(int quantity) const {
    return StoreItemPackData::CanBuyApply(quantity) && App::IsValid() && !IsSubscriber();
}

// Empty when the pack has no id; the bonus table then answers its default, 0.2.
std::string SubscriptionStoreItemPackData::ProductId() const {
    const store::IapId* id = IapId();
    return id ? (*id)[1] : std::string();
}

std::shared_ptr<const store::IapIdChooser> SubscriptionStoreItemPackData::CreateIdChooser(
    const store::IapIdChooserFactory& chooserFactory) const {
    return chooserFactory.CreatePremiumSubscriptionIdChooser();
}

void SubscriptionStoreItemPackData::SetSubscriptionContext() {
    ApplySubscriptionContext(false);
}

// The flag is written on every call, false included, so a plain pack bought after a bundle doesn't
// inherit the bundle's true.
void SubscriptionStoreItemPackData::ApplySubscriptionContext(bool isBundle) {
    SinglePlayerSubscriptionInteractor& premium = App::SinglePlayerSubscriptionInteractor();
    premium.SetIntendedSubscriptionIsBundle(isBundle);
    const float bonus = SubscriptionRepetitionSoftRewardBonusTable().GetSoftBonus(ProductId());
    if (bonus > 0) premium.SetIntendedRepetitionSoftCurrencyRewardBonus(bonus);
}

void SubscriptionStoreItemPackData::UpdateTime(DateTime expiresAt) {
    // Virtual, so a bundle passes true here. It runs before the item changes, so whoever hears of
    // the new expiry finds Premium's bundle flag and bonus already set.
    SetSubscriptionContext();
    const std::string productId = ProductId();
    // The last word logged is "True" when the reported expiry already lies in the past by the
    // trusted clock.
    Log::Info("Update time called on: {}\nExpires at: {} {}", productId, expiresAt.ToString(),
              expiresAt < core::TrustedClock::UtcNow() ? "True" : "False");
    _temporaryItem->SetIapId(expiresAt, productId);
    // Heard of as a change once the item has had an expiry, which the game server's profile gives it at the connection.
    _temporaryItem->SetExpiresAt(expiresAt);
    // Comes last, when the item already holds the new id and expiry.
    App::UploadGame(false);
}

void SubscriptionBundleStoreItemPackData::Describe(Fields& fields) {
    SubscriptionStoreItemPackData::Describe(fields);
    fields("currencyGiftType", _currencyGiftType);
    fields("currencyGift", _currencyGift);
}

void SubscriptionBundleStoreItemPackData::SetSubscriptionContext() {
    ApplySubscriptionContext(true);
}

std::shared_ptr<const store::IapIdChooser> SubscriptionBundleStoreItemPackData::CreateIdChooser(
    const store::IapIdChooserFactory& chooserFactory) const {
    return chooserFactory.CreatePremiumSubscriptionIdChooser();
}

std::shared_ptr<const store::IapIdChooser> MultiplayerSubscriptionItemData::CreateIdChooser(
    const store::IapIdChooserFactory& chooserFactory) const {
    return chooserFactory.CreatePremiumSubscriptionIdChooser();
}

std::shared_ptr<const store::IapIdChooser> WeeklySubscriptionItemData::CreateIdChooser(
    const store::IapIdChooserFactory& chooserFactory) const {
    return chooserFactory.CreatePremiumSubscriptionIdChooser();
}

std::int64_t SubscriptionBundleStoreItemPackData::CurrencyGiftAmount() const {
    if (_currencyGiftType != store::CurrencyType::SoftCurrency) return _currencyGift;
    const float factor = App::IapSoftCurrencyMultiplier().GetMultiplier();
    return static_cast<std::int64_t>(static_cast<float>(_currencyGift) * factor);
}

// The three raw amounts ignore the multiplier. A pack has one gift type, so at most one of them is
// other than 0.
std::int64_t SubscriptionBundleStoreItemPackData::RawSoftCurrencyGiftAmount() const {
    return _currencyGiftType == store::CurrencyType::SoftCurrency ? _currencyGift : 0;
}

std::int64_t SubscriptionBundleStoreItemPackData::RawHardCurrencyGiftAmount() const {
    return _currencyGiftType == store::CurrencyType::HardCurrency ? _currencyGift : 0;
}

std::int64_t SubscriptionBundleStoreItemPackData::RawPvpCurrencyGiftAmount() const {
    return _currencyGiftType == store::CurrencyType::PVPCurrency ? _currencyGift : 0;
}

SubscriptionRepetitionSoftRewardBonusTable::SubscriptionRepetitionSoftRewardBonusTable() {
    static constexpr std::pair<std::string_view, float> plain[] = {
        {"weeklypremium.bundle.low", 0.2F},   {"weeklypremium.bundle.high", 0.6F},
        {"monthlypremium.bundle.high", 0.6F}, {"monthlypremium.bundle.highest", 1.0F},
        {"yearlypremium.bundle.low", 0.1F},   {"yearlypremium.bundle.high", 1.0F}};
    // These ids are complete and take no suffix; each bonus equals that of the plain id it
    // extends.
    static constexpr std::pair<std::string_view, float> pvpGift[] = {{"weeklypremium.bundle.low.pvp2", 0.2F},
                                                                     {"weeklypremium.bundle.high.pvp", 0.6F},
                                                                     {"monthlypremium.bundle.high.pvp", 0.6F},
                                                                     {"yearlypremium.bundle.low.pvp", 0.1F},
                                                                     {"yearlypremium.bundle.high.pvp", 1.0F}};
    // Each prefix gets 6 plain ids with 3 suffixes and 5 gift ids, 23 in all, so the table holds
    // 46 entries.
    for (const std::string_view prefix : {"com.brisvale.karvex.", "com.quendra.karvex.kr."}) {
        for (const auto& [id, bonus] : plain) {
            for (const std::string_view suffix : {"", ".hard", ".soft"}) {
                _iapIdToSoftBonusAndroid.emplace(std::string(prefix).append(id).append(suffix), bonus);
            }
        }
        for (const auto& [id, bonus] : pvpGift) _iapIdToSoftBonusAndroid.emplace(std::string(prefix).append(id), bonus);
    }
    // The copy must follow the loops: an id added to the Android table later would be missing on
    // iOS.
    _iapIdToSoftBonusIos = _iapIdToSoftBonusAndroid;
}

// The whole id must match, prefix included: "weeklypremium.bundle.high.soft" gives 0.6 under
// either prefix, but 0.2 with none.
float SubscriptionRepetitionSoftRewardBonusTable::GetSoftBonus(const std::string& iapId) const {
    const auto& table = core::RuntimeInfo::IsIos() ? _iapIdToSoftBonusIos : _iapIdToSoftBonusAndroid;
    const auto found = table.find(iapId);
    return found == table.end() ? DefaultBonus : found->second;
}

// Narrows the buyable's other ids to the SKUs the server lists, then takes the cheapest or dearest
// by test group. The result refers to the buyable's own id, as the local lists hold only pointers.
const store::IapId& PremiumSubscriptionIapIdChooser::FindBestFitIap(const store::BuyableInfo& info) const {
    const std::vector<const store::IapId*> main = info.IapIdsWithoutLegacy();
    const auto firstSet = std::ranges::find_if(main, [](const store::IapId* id) { return id != nullptr; });
    const store::IapId& defaultId = **firstSet;
    const SubscriptionPerksRemoteConfig& config = SubscriptionPerksRemoteConfig::Get();
    if (config.AbTestID == 0 || !config.Enabled) return defaultId;

    std::vector<const store::IapId*> candidates = info.AllIapIds();
    // Removed by address, so the default wins only as a fallback, never as a candidate.
    if (const auto self = std::ranges::find(candidates, &defaultId); self != candidates.end()) candidates.erase(self);
    std::set<std::string> skus;
    for (const store::IapId* id : candidates) skus.insert(id->DefaultSku());
    if (skus.empty()) return defaultId;

    bool anyListed = false;
    for (const std::string& sku : skus) {
        if (config.SKUs.contains(sku)) {
            anyListed = true;
        } else {
            // Ids can share a default SKU, so an unlisted one takes out every candidate that has
            // it.
            std::erase_if(candidates, [&sku](const store::IapId* id) { return id->DefaultSku() == sku; });
        }
    }
    if (!anyListed) return defaultId;
    // A single survivor is returned whatever the test group, even one the switch doesn't know.
    if (candidates.size() == 1) return *candidates.front();
    // Ids of one tier keep the buyable's order (main, A/B test, legacy), so a tier test picks the earliest of them at
    // the low end and the latest at the high end.
    std::ranges::stable_sort(candidates, {}, [](const store::IapId* id) { return id->ExpectedPriceTier(); });
    // With tiers 9, 4 and 4 left, NewPerksLow takes the earlier 4 and NewPerksHigh the 9; an
    // unknown group such as 7 gets the default.
    switch (static_cast<SubscriptionPriceTierPriceType>(config.AbTestID)) {
        case SubscriptionPriceTierPriceType::NewPerksLow: return *candidates.front();
        case SubscriptionPriceTierPriceType::NewPerksHigh: return *candidates.back();
        default: return defaultId;
    }
}

// The buyable asks a chooser only when it has a main product id, which heads both lists of ids: a buyable without one
// answers no id before any chooser is asked, so neither list is ever empty here.

const store::IapId& MultiplayerSubscriptionIapIdChooser::FindBestFitIap(const store::BuyableInfo& info) const {
    // The tier is a position in this list, not a price to match, so the order of the ids decides
    // what is sold. With three ids, tier 1 picks the second, 5 the last and -1 the first.
    const std::vector<const store::IapId*> ids = info.AllIapIds();
    const int tier = App::MultiplayerSubscriptionInteractor().PriceTier();
    const int last = static_cast<int>(ids.size()) - 1;
    return *ids[static_cast<std::size_t>(std::clamp(tier, 0, last))];
}

const store::IapId& WeeklySubscriptionIapIdChooser::FindBestFitIap(const store::BuyableInfo& info) const {
    const std::vector<const store::IapId*> ids = info.IapIdsWithoutLegacy();
    const AndroidSubscriptionPriceConfig& config = AndroidSubscriptionPriceConfig::Get();
    if (config.Enabled) {
        for (const store::IapId* id : ids) {
            // Both must hold: an id at the right tier without a free trial is passed over, and if
            // none fits, the first id is sold.
            if (id->ExpectedPriceTier() == config.WeeklyPremiumPriceTier && id->HasFreeTrial()) return *id;
        }
    }
    return *ids.front();
}

}  // namespace karvex::subscriptions
