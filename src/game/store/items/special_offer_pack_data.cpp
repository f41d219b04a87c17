/*
 * Turns the bound offer into grants at purchase and into entries for display. BuyApply pays
 * currencies into the player's profile, hands gear and weapons to their own BuyApply, then drops
 * the offer, so its name, contents and analytics must be read before that. Items shows the
 * contents through StoreItemsForOffer, except generic currencies, which have their own getter. Ids
 * that match nothing are skipped on both paths, so one unknown id does not hold back the rest.
 */
#include "game/store/items/special_offer_pack_data.h"

#include "framework/core/logging/tag_logger.h"

#include "base/fields.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

KARVEX_ASSET(SpecialOfferPackData);

const core::TagLogger& SpecialOfferPackData::Logger() {
    static const core::TagLogger logger{"SpecialOfferPackData"};
    return logger;
}

void SpecialOfferPackData::Grant(core::LongItemData& currency, std::int64_t amount, std::string_view type,
                                 std::string_view logLine) {
    // Zero and negative amounts stop here, so they neither change the balance nor reach the log or
    // analytics.
    if (amount <= 0) return;
    currency.SetLongAmount(currency.LongAmount() + amount);
    Logger().LogInfo("{line}{amount}", logLine, amount);
    // The balance is read again after the change: 100 held and 50 granted report a variation of 50
    // and a balance of 150, or whatever the item really kept.
    analytics::Analytics::CurrencyVariation(type, "SpecialOfferPack", amount, currency.LongAmount());
}

// Scans the whole gear list and returns the first match. An unknown id is logged and gives null,
// so callers must test the result.
Ref<gear::GearData> SpecialOfferPackData::FindGear(const std::string& id) {
    for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
        if (gear->UniqueId() == id) return gear;
    }
    Logger().LogWarning("{id} is not a gear.", id);
    return nullptr;
}

const std::string& SpecialOfferPackData::Name() const {
    // This reference points into the bound offer: it dangles once BuyApply or a new binding
    // replaces the offer, so copy the name to keep it longer.
    if (_specialOfferSettings && !_specialOfferSettings->OfferName().empty()) return _specialOfferSettings->OfferName();
    return StoreItemPackData::Name();
}

void SpecialOfferPackData::BuyApply(int) {
    if (_specialOfferSettings) {
        const SpecialOfferContents& contents = _specialOfferSettings->Contents;
        profile::Profile& user = App::User();
        Grant(user.HardCurrencyData(), contents.gems, "Hard", "Add Diamonds: ");
        Grant(user.PVPCurrencyData(), contents.tokens, "PvP", "Add Tokens: ");
        // The offer names the amount of gold that it gives: no multiplier.
        Grant(user.SoftCurrencyData(), contents.gold, "Soft", "Add Gold: ");
        if (!contents.genericCurrencies.empty()) {
            App::ServicesProvider().GetCurrencyService().UpdateCurrencies(contents.genericCurrencies);
        }
        for (const std::string& id : contents.gears) {
            if (const Ref<gear::GearData> gear = FindGear(id)) gear->BuyApply(1);
        }
        for (const std::string& id : contents.weapons) {
            // The cast gives null both for an id that is not in the inventory and for an item that
            // is not a weapon; either is passed over without a log line.
            if (auto* weapon = dynamic_cast<weapons::WeaponData*>(user.Inventory().FindUniqueId(id).Get())) {
                weapon->BuyApply(1);
            }
        }
    }
    // Must stay last, because `contents` refers into the offer. Afterwards CanBuyApply is false,
    // and another BuyApply grants nothing until a new offer is bound.
    _specialOfferSettings.reset();
}

std::vector<PackItem> SpecialOfferPackData::Items() const {
    std::vector<PackItem> items = StoreItemPackData::Items();
    for (PackItem& entry : StoreItemsForOffer(_specialOfferSettings)) items.push_back(std::move(entry));
    return items;
}

std::optional<OrderedMap<std::string, int>> SpecialOfferPackData::GenericCurrencyItems() const {
    // A bound offer without generic currencies gives an empty map, not none.
    if (!_specialOfferSettings) return std::nullopt;
    return _specialOfferSettings->Contents.genericCurrencies;
}

void SpecialOfferPackData::PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const {
    if (_specialOfferSettings)
        SpecialOfferAnalyticsExtension::GetPurchaseAnalyticsMetadata(*_specialOfferSettings, metadata);
}

// Static and independent of the bound offer, so an offer can be shown without a pack to hold it.
// The entries follow the order of the blocks below.
std::vector<PackItem> SpecialOfferPackData::StoreItemsForOffer(const std::optional<SpecialOfferData>& offer) {
    std::vector<PackItem> items;
    if (!offer) return items;
    const SpecialOfferContents& contents = offer->Contents;
    profile::Profile& user = App::User();
    // The same threshold as in Grant: an amount that would not be paid out gets no entry.
    if (contents.gems > 0) items.emplace_back(&user.HardCurrencyData(), contents.gems);
    if (contents.tokens > 0) items.emplace_back(&user.PVPCurrencyData(), contents.tokens);
    // The offer's gold grew with the player's progress when the offer arrived, and a purchase grants it as it stands.
    // Shown through the soft-currency multiplier again, the card and the thanks for it would promise more than the
    // wallet gains: the entry keeps the amount as granted.
    if (contents.gold > 0) items.push_back(PackItem::AsGranted(&user.SoftCurrencyData(), contents.gold));
    for (const std::string& id : contents.gears) {
        if (const Ref<gear::GearData> gear = FindGear(id)) items.emplace_back(gear, 1);
    }
    for (const std::string& id : contents.weapons) {
        const Ref<core::ItemData> item = user.Inventory().FindUniqueId(id);
        // The cast only tests the type; the entry holds the inventory's own item.
        if (dynamic_cast<weapons::WeaponData*>(item.Get())) {
            items.emplace_back(item, 1);
        } else {
            Logger().LogWarning("{id} is not a weapon.", id);
        }
    }
    for (const metagame::TemporaryBoostDataOffers& boost : contents.temporaryBoosts) {
        if (const Ref<gear::TemporaryBoostData> found = App::GearManager().GetBoostById(boost.id)) {
            items.emplace_back(found, 1);
        } else {
            Logger().LogWarning("{boost} is not a temporary boost.", ToJsonText(boost));
        }
    }
    const economy::LootBoxAssetTable* boxes = App::ServicesProvider().GetLootBoxService().GetLootBoxAssetTable();
    for (const metagame::LootBoxOffer& box : contents.lootBoxes) {
        // Without a table, or for an unknown visual id, the box is left out silently. Two boxes
        // with the same visual give two entries of 1, not one entry of 2.
        if (economy::LootBoxItemData* look = boxes ? boxes->GetLootBoxVisualItemData(box.lootBoxVisualID) : nullptr)
            items.emplace_back(look, 1);
    }
    for (const metagame::ItemAmount& bullet : contents.specialBullets) {
        if (const Ref<mods::SpecialBulletData> found = App::SpecialBulletManager().GetBulletById(bullet.id)) {
            // Bullets carry the offer's amount, while gear, weapons, boosts and boxes count as 1
            // per listing.
            items.emplace_back(found, bullet.amount);
        } else {
            Logger().LogWarning("{bullet} is not a special bullet.", ToJsonText(bullet));
        }
    }
    return items;
}

}  // namespace karvex::store
