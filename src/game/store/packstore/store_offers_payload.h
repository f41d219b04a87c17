#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/handlers/special_offer_records.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {

/// One special offer as the game server's store sends it.
struct StoreOffersPayload {
    struct Trigger {
        std::string name;
        std::string Value;
        void Describe(Fields& fields);
    };

    std::string offerId;
    std::string productId;
    std::optional<metagame::ResponseOfferContents> contents;
    std::optional<metagame::SpecialOfferResponseLayout> storeLayout;
    metagame::HardCurrencyCost cost;
    /// Unix seconds; the server's 32-bit number, read straight into the 64-bit end time that the layout keeps.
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
