#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"
#include "game/store/special_offer_data.h"

namespace karvex::metagame {

/// The game server's description of a special offer, as its special offers and its store's offers both send it.
struct OfferCurrencies {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    OrderedMap<std::string, int> genericCurrencies;

    void Describe(Fields& fields);
};

struct OfferItems {
    std::vector<std::string> gears;
    std::vector<std::string> weapons;
    std::vector<TemporaryBoostDataOffers> temporaryBoosts;
    std::vector<LootBoxOffer> lootBoxes;
    std::vector<ItemAmount> specialBullets;

    void Describe(Fields& fields);
};

struct ResponseOfferContents {
    OfferCurrencies currencies;  // zero when the server sent none
    OfferItems items;  // empty lists when the server sent none: the contents read an absent list as an empty one

    /// What the buyer gets, in the game's form.
    store::SpecialOfferContents ToSpecialOfferContents() const;
    void Describe(Fields& fields);
};

struct MainOffer {
    std::string itemId;
    std::string offerType;  // a MainSpecialOfferType, in any case

    void Describe(Fields& fields);
};

struct SpecialOfferResponseLayout {
    std::string titleId;
    /// By language.
    OrderedMap<std::string, std::string> title;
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

/// The price of an offer in hard currency.
struct HardCurrencyCost {
    int gems = 0;

    void Describe(Fields& fields);
};

}  // namespace karvex::metagame
