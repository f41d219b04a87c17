#include "game/store/panel/buy_config.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/profile/tutorial.h"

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

bool BuyConfig::Thanks(int options) const {
    return (ThanksOptions & options) != 0 && !(ThanksTutorialOnly && App::Tutorial().IsCompleted());
}

BuyPanelConfig::BuyPanelConfig() {
    using enum BuyOptions;
    ConfirmOptions = static_cast<int>(Soft | Hard | Instant | Pvp | Generic);
    ThanksOptions = static_cast<int>(Iap);
}

void BuyPanelConfig::Describe(Fields& fields) {
    BuyConfig::Describe(fields);
    fields("PostCancelPopup", PostCancelPopup);
    fields("PostPurchaseDiscountPopup", PostPurchaseDiscountPopup);
}

}  // namespace karvex::store
