/*
 * Ties the settings' fields to their configuration names and converts the configured layout name
 * to its enum value.
 */
#include "game/offers/special/special_offer_config.h"

namespace karvex::offers {

void SpecialOfferConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("IsWorldOfferEnabled", IsWorldOfferEnabled);
    fields("MinLevelToShowOffers", MinLevelToShowOffers);
}

void SpecialOfferLayoutOverrideConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("LayoutToOverride", LayoutToOverride);
}

store::SpecialOfferLayout SpecialOfferLayoutOverrideConfig::GetLayoutToOverride() const {
    // Parsed on each call, so the result follows the current text; Enabled is not consulted here.
    return store::SpecialOfferStoreLayout::ParseEnumLayout(LayoutToOverride);
}

}  // namespace karvex::offers
