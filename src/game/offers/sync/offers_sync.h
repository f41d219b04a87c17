#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "framework/core/save/saveable.h"
#include "game/offers/sync/offer_card.h"
#include "game/offers/sync/one_time_offer_handler.h"

namespace karvex::offers {

/// Has the game server confirm the cards that an offer chose, and remembers whether the last exchange succeeded. It and
/// the saver take weapon cards, not cards of any product: every offer that syncs or saves its cards offers weapons.
class OffersSync : public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    KARVEX_ENUM(SaveTag, SyncStatus);

    explicit OffersSync(std::shared_ptr<OneTimeOfferHandler> handler) : _handler(std::move(handler)) {}

    /// Sends when the game server is connected, at once or at the next connection. Without a game-server status
    /// nothing is sent and the callback never comes.
    void SyncOffers(const std::vector<WeaponOfferCard>& offers, std::string_view offerType,
                    OffersCallback callback = {});
    /// Has the game server confirm one weapon's card, and hands `keep` the card of the weapon it confirms, unless the
    /// owner is gone by then (or the game is, or the server confirms nothing).
    void SyncWeaponOffer(const WeaponOfferCard& offer, std::string_view offerType, std::weak_ptr<void> owner,
                         std::function<void(WeaponOfferCard)> keep);

    bool IsSynced() const { return _isSynced->value; }
    void SetIsSynced(bool synced) { _isSynced->value = synced; }

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    struct Flag {
        bool value = false;
    };

    std::shared_ptr<OneTimeOfferHandler> _handler;
    /// Shared with the answers under way, which may come after this object is gone.
    std::shared_ptr<Flag> _isSynced = std::make_shared<Flag>();
};

/// Writes a list of cards into a save section, and reads back those whose product still exists.
class OffersSaver : public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    KARVEX_ENUM(SaveTag, Offers, ItemId, SaleId, Discount);

    std::optional<std::vector<WeaponOfferCard>> Offers;

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;
};

}  // namespace karvex::offers
