/*
 * Flattens the contents of a special offer into a list of items and finds the game item behind an
 * id when it is first asked for. An item found once is kept, so later questions cost no search.
 * The weapon, gear and currency tests all go through that lookup and judge by the type of the
 * object found, so an id that resolves to nothing answers no to all three.
 */
#include "game/offers/special/special_offer_item.h"

#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {

OfferItem::OfferItem(const Ref<core::ItemData>& itemData, std::int64_t quantity)
    : UniqueID(itemData ? itemData->UniqueId() : std::string()), Quantity(quantity), _itemData(itemData) {}

Ref<core::ItemData> OfferItem::GetItemData() const {
    // No lookup without a player (App shutting down), nor for an item with no id, which names nothing the player
    // could hold; an unresolved id is looked up again on the next call.
    if (_itemData || !App::IsValid() || UniqueID.empty()) return _itemData;
    _itemData = App::User().Inventory().FindUniqueId(UniqueID);
    if (!_itemData) {
        // The list of all gear is searched only when the inventory knows no such id; the first
        // match ends the search.
        for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
            if (gear && gear->UniqueId() == UniqueID) {
                _itemData = gear.Get();
                break;
            }
        }
    }
    return _itemData;
}

bool OfferItem::IsWeapon() const {
    return GetItemData<weapons::WeaponData>() != nullptr;
}

bool OfferItem::IsGear() const {
    return GetItemData<gear::GearData>() != nullptr;
}

bool OfferItem::IsCurrency() const {
    return GetItemData<store::CurrencyItemData>() != nullptr;
}

std::vector<OfferItem> OfferItem::CreateFromSpecialOfferContents(const store::SpecialOfferContents& contents) {
    std::vector<OfferItem> items;
    // Callers may take the first item, so this order counts: 20 gems and 500 gold without weapons
    // or gear put the gems first.
    for (const std::string& id : contents.weapons) items.emplace_back(id, 1);
    for (const std::string& id : contents.gears) items.emplace_back(id, 1);
    const profile::Profile& user = App::User();
    // Plain currency amounts get their item here and need no lookup later. Zero or less adds
    // nothing, while a generic currency is added whatever its amount.
    if (contents.gems > 0) items.emplace_back(Ref<core::ItemData>(&user.HardCurrencyData()), contents.gems);
    if (contents.gold > 0) items.emplace_back(Ref<core::ItemData>(&user.SoftCurrencyData()), contents.gold);
    if (contents.tokens > 0) items.emplace_back(Ref<core::ItemData>(&user.PVPCurrencyData()), contents.tokens);
    for (const auto& [name, amount] : contents.genericCurrencies) items.emplace_back(name, amount);
    return items;
}

}  // namespace karvex::offers
