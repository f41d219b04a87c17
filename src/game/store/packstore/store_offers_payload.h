#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {

/// One special offer as the game server's store sends it.
struct StoreOffersPayload {
    struct Currencies {
        std::int64_t gold = 0;
        int gems = 0;
        int tokens = 0;
        OrderedMap<std::string, int> genericCurrencies;
        void Describe(Fields& fields);
    };
    struct Items {
        std::vector<std::string> gears;
        std::vector<std::string> weapons;
        std::vector<metagame::ItemAmount> temporaryBoosts;
        std::vector<metagame::ItemAmount> specialBullets;
        std::vector<metagame::LootBoxOffer> lootBoxes;
        void Describe(Fields& fields);
    };
    struct Contents {
        Currencies currencies;
        Items items;
        void Describe(Fields& fields);
    };
    struct MainOffer {
        std::string itemId;
        std::string offerType;
        void Describe(Fields& fields);
    };
    struct StoreLayout {
        std::string titleId;
        int mockPrice = 0;
        std::string mockProductId;
        bool showValueX = false;
        bool showPercent = false;
        bool showCrossedPrice = false;
        int showRecentlyBought = 0;
        bool showFewLeft = false;
        std::string specialOfferLayout;
        std::optional<MainOffer> mainOffer;
        bool showOfferPopup = false;
        void Describe(Fields& fields);
    };
    struct Trigger {
        std::string name;
        std::string Value;
        void Describe(Fields& fields);
    };

    std::string offerId;
    std::string productId;
    std::optional<Contents> contents;
    std::optional<StoreLayout> storeLayout;
    std::int64_t expireAt = 0;
    bool isEnabled = true;
    int availablePurchases = 1;
    int source = 0;
    std::vector<Trigger> triggers;
    std::string name;
    std::string audienceName;

    void Describe(Fields& fields);

    /// Whether it has what an offer cannot be read without: its layout with a main offer, and its contents.
    bool IsComplete() const { return storeLayout && storeLayout->mainOffer && contents; }
    SpecialOfferData ToSpecialOfferData() const;
};

}  // namespace karvex::store
