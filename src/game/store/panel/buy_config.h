/*
 * Holds the settings for confirming and thanking purchases as bit masks, with protected tests that
 * take plain integers, so that each derived configuration exposes them only through its own option
 * type.
 */
#pragma once

#include "framework/remoteconfig/typed_config.h"
#include "game/store/panel/buy_options.h"

namespace karvex::store {

/// Which purchases are confirmed and thanked. The options are numbers, which each reader takes by its own bits.
struct BuyConfig {
    int ConfirmOptions = 0;
    int ThanksOptions = 0;
    bool ThanksTutorialOnly = false;
    bool ShowTripleCurrencyOffer = true;
    bool ShowNoteCurrencyOffer = true;
    bool ShouldShowNoAds = false;
    bool ShouldHideNoAdsAfterPurchase = true;

    void Describe(Fields& fields);

protected:
    // One shared bit is enough: a mask of 12 tested with 8 gives 8 and confirms, with 16 gives 0
    // and does not.
    bool Confirms(int options) const { return (ConfirmOptions & options) != 0; }
    bool Thanks(int options) const { return (ThanksOptions & options) != 0; }
};

struct BuyPanelConfig : BuyConfig, remoteconfig::ClientConfig<BuyPanelConfig, "BuyPanel"> {
    bool PostCancelPopup = false;
    bool PostPurchaseDiscountPopup = true;

    BuyPanelConfig();
    void Describe(Fields& fields);
    bool ShouldConfirm(BuyOptions options) const { return Confirms(static_cast<int>(options)); }
    bool ShouldThanks(BuyOptions options) const { return Thanks(static_cast<int>(options)); }
};

}  // namespace karvex::store
