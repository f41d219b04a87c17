#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "framework/core/items/item_data.h"
#include "framework/core/save/saveable.h"
#include "game/offers/sync/offer_card.h"
#include "game/offers/sync/one_time_offer_handler.h"

namespace karvex::offers {

namespace detail {

/// Hands the request to the game-server status, which runs it at once while connected and otherwise at the next
/// connection. False, and nothing run, without an application and so without a status.
bool ExecuteOnConnect(std::function<void()> request);
/// The player's inventory item of that id; none without one, or without the application that holds the inventory.
Ref<core::ItemData> FindInventoryItem(const std::string& uniqueId);

KARVEX_ENUM(OffersSyncSaveTag, SyncStatus);
KARVEX_ENUM(OffersSaverSaveTag, Offers, ItemId, SaleId, Discount);

}  // namespace detail

/// Has the game server confirm the cards that an offer chose, and remembers whether the last exchange succeeded.
template <class T>
class OffersSync : public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    using SaveTag = detail::OffersSyncSaveTag;

    explicit OffersSync(std::shared_ptr<OneTimeOfferHandler> handler) : _handler(std::move(handler)) {}

    /// Sends when the game server is connected, at once or at the next connection. Without a game-server status
    /// nothing is sent and the callback never comes.
    void SyncOffers(const std::vector<OfferCard<T>>& offers, std::string_view offerType, OffersCallback callback = {}) {
        SetIsSynced(false);
        detail::ExecuteOnConnect([handler = _handler, flag = _isSynced, offers, type = std::string(offerType),
                                  callback = std::move(callback)]() mutable {
            handler->RetrieveOffers(
                offers, type,
                [flag, callback = std::move(callback)](bool success, const std::vector<ServerOfferCard>& serverOffers) {
                    flag->value = success;
                    if (callback) callback(success, serverOffers);
                });
        });
    }

    /// Has the game server confirm one card, and hands `keep` the card of the product it confirms, unless the owner is
    /// gone by then (or the game is, or the server confirms nothing). The one-card offers all keep the server's card
    /// so, and the answer may come after the offer that asked was dropped.
    void SyncOffer(const OfferCard<T>& offer, std::string_view offerType, std::weak_ptr<void> owner,
                   std::function<void(OfferCard<T>)> keep) {
        SyncOffers({offer}, offerType,
                   [owner = std::move(owner), keep = std::move(keep)](
                       bool success, const std::vector<ServerOfferCard>& serverOffers) {
                       const std::shared_ptr<void> alive = owner.lock();
                       if (!alive || !success || serverOffers.empty()) return;
                       const Ref<core::ItemData> item = detail::FindInventoryItem(serverOffers.front().productId);
                       if (T* product = item.As<T>()) keep(OfferCard<T>(Ref<T>(product), serverOffers.front()));
                   });
    }

    bool IsSynced() const { return _isSynced->value; }
    void SetIsSynced(bool synced) { _isSynced->value = synced; }

    core::SaveValue Save() const override { return core::SaveObject().Set(SaveTag::SyncStatus, _isSynced->value); }
    void Load(const core::SaveValue& value) override {
        if (value.IsObject()) SetIsSynced(value.AsObject()[SaveTag::SyncStatus].AsBool());
    }

private:
    struct Flag {
        bool value = false;
    };

    std::shared_ptr<OneTimeOfferHandler> _handler;
    /// Shared with the answers under way, which may come after this object is gone.
    std::shared_ptr<Flag> _isSynced = std::make_shared<Flag>();
};

/// Writes a list of cards into a save section, and reads back those whose product still exists as a T.
template <class T>
class OffersSaver : public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    using SaveTag = detail::OffersSaverSaveTag;

    std::optional<std::vector<OfferCard<T>>> Offers;

    core::SaveValue Save() const override {
        core::SaveObject save;
        if (!Offers) return save;
        core::SaveArray cards;
        for (const OfferCard<T>& card : *Offers) {
            if (!card.Product) continue;  // a product that is gone has no id to write, and would be dropped at the load
            cards.Add(core::SaveObject()
                          .Set(SaveTag::ItemId, card.Product->UniqueId())
                          .Set(SaveTag::Discount, card.DiscountInt)
                          .Set(SaveTag::SaleId, card.OfferId));
        }
        return save.Set(SaveTag::Offers, std::move(cards));
    }

    void Load(const core::SaveValue& value) override {
        if (!value.IsObject()) return;
        Offers.emplace();
        const core::SaveValue& cards = value.AsObject()[SaveTag::Offers];
        if (!cards.IsArray()) return;
        for (const core::SaveValue& entry : cards.AsArray()) {
            if (!entry.IsObject()) continue;
            const core::SaveObject& card = entry.AsObject();
            const Ref<core::ItemData> item = detail::FindInventoryItem(card[SaveTag::ItemId].AsString());
            if (T* product = item.As<T>()) {
                Offers->emplace_back(card[SaveTag::SaleId].AsString(), Ref<T>(product),
                                     card[SaveTag::Discount].AsInt());
            }
        }
    }
};

using WeaponOffersSync = OffersSync<weapons::WeaponData>;
using WeaponOffersSaver = OffersSaver<weapons::WeaponData>;

}  // namespace karvex::offers
