#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"
#include "game/store/special_offer_data.h"

namespace karvex::offers {

/// Whether the game server's special offers are fetched and shown.
struct SpecialOfferConfig : remoteconfig::ClientConfig<SpecialOfferConfig, "SpecialOffer"> {
    bool IsEnabled = true;
    /// These two are carried in the configuration; nothing reads them.
    bool IsWorldOfferEnabled = false;
    int MinLevelToShowOffers = 6;

    void Describe(Fields& fields);
};

/// A card layout forced on every special offer as it arrives.
struct SpecialOfferLayoutOverrideConfig
    : remoteconfig::ClientConfig<SpecialOfferLayoutOverrideConfig, "SpecialOfferLayoutOverrideConfig"> {
    bool Enabled = true;
    std::string LayoutToOverride = "NewCard";

    void Describe(Fields& fields);
    /// Any case; a gold card for a name that is no layout.
    store::SpecialOfferLayout GetLayoutToOverride() const;
};

}  // namespace karvex::offers
