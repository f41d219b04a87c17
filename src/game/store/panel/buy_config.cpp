/*
 * Lists the purchase popup settings under the names they are stored by, and sets the buy panel's
 * default option masks; the panel's list extends the shared one.
 */
#include "game/store/panel/buy_config.h"

#include "base/fields.h"

namespace karvex::store {

void BuyConfig::Describe(Fields& fields) {
    fields("ConfirmOptions", ConfirmOptions);
    fields("ThanksOptions", ThanksOptions);
    fields("ThanksTutorialOnly", ThanksTutorialOnly);
    fields("ShowTripleCurrencyOffer", ShowTripleCurrencyOffer);
    fields("ShowNoteCurrencyOffer", ShowNoteCurrencyOffer);
    fields("ShouldShowNoAds", ShouldShowNoAds);
    fields("ShouldHideNoAdsAfterPurchase", ShouldHideNoAdsAfterPurchase);
}

BuyPanelConfig::BuyPanelConfig() {
    using enum BuyOptions;
    // These bits come from BuyOptions, so the number means something only to BuyPanelConfig;
    // BuyItem::Config fills the same field from its own enumeration.
    ConfirmOptions = static_cast<int>(Soft | Hard | Instant | Pvp | Generic);
    ThanksOptions = static_cast<int>(Iap);
}

void BuyPanelConfig::Describe(Fields& fields) {
    BuyConfig::Describe(fields);
    fields("PostCancelPopup", PostCancelPopup);
    fields("PostPurchaseDiscountPopup", PostPurchaseDiscountPopup);
}

}  // namespace karvex::store
