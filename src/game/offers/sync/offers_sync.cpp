#include "game/offers/sync/offers_sync.h"

#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
void OffersSync::SyncOffers(const std::vector<WeaponOfferCard>& offers, std::string_view offerType,
                            OffersCallback callback) {
    SetIsSynced(false);
    // The game-server status is the application object's: without it there is none to send through.
    if (!App::IsValid()) return;
    App::MetagameStatus().ExecuteOnConnect([handler = _handler, flag = _isSynced, offers, type = std::string(offerType),
                                            callback = std::move(callback)]() mutable {
        handler->RetrieveOffers(
            offers, type,
            [flag, callback = std::move(callback)](bool success, const std::vector<ServerOfferCard>& serverOffers) {
                flag->value = success;
                if (callback) callback(success, serverOffers);
            });
    });
}

void OffersSync::SyncWeaponOffer(const WeaponOfferCard& offer, std::string_view offerType, std::weak_ptr<void> owner,
                                 std::function<void(WeaponOfferCard)> keep) {
    SyncOffers({offer}, offerType,
               [owner = std::move(owner), keep = std::move(keep)](bool success,
                                                                  const std::vector<ServerOfferCard>& serverOffers) {
                   // The answer may come after its offer was dropped, or as the application closes.
                   const std::shared_ptr<void> alive = owner.lock();
                   if (!alive || !success || serverOffers.empty() || !App::IsValid()) return;
                   const Ref<weapons::WeaponData> weapon =
                       App::User().Inventory().FindUniqueId(serverOffers.front().productId).As<weapons::WeaponData>();
                   if (weapon) keep(WeaponOfferCard(weapon, serverOffers.front()));
               });
}

core::SaveValue OffersSync::Save() const {
    return core::SaveObject().Set(SaveTag::SyncStatus, _isSynced->value);
}

void OffersSync::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    SetIsSynced(value.AsObject()[SaveTag::SyncStatus].AsBool());
}

core::SaveValue OffersSaver::Save() const {
    core::SaveObject save;
    if (!Offers) return save;
    core::SaveArray cards;
    for (const WeaponOfferCard& card : *Offers) {
        if (!card.Product) continue;  // a weapon that is gone has no id to write, and would be dropped at the load
        cards.Add(core::SaveObject()
                      .Set(SaveTag::ItemId, card.Product->UniqueId())
                      .Set(SaveTag::Discount, card.DiscountInt)
                      .Set(SaveTag::SaleId, card.OfferId));
    }
    return save.Set(SaveTag::Offers, std::move(cards));
}

void OffersSaver::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    Offers.emplace();
    const core::SaveValue& cards = value.AsObject()[SaveTag::Offers];
    // The products are found in the player's inventory: without the application there is none, and no card loads.
    if (!cards.IsArray() || !App::IsValid()) return;
    for (const core::SaveValue& entry : cards.AsArray()) {
        if (!entry.IsObject()) continue;
        const core::SaveObject& card = entry.AsObject();
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(card[SaveTag::ItemId].AsString());
        weapons::WeaponData* weapon = item.As<weapons::WeaponData>();
        if (!weapon) continue;
        Offers->emplace_back(card[SaveTag::SaleId].AsString(), weapon, card[SaveTag::Discount].AsInt());
    }
}

}  // namespace karvex::offers
