#include "game/store/panel/price_labels.h"

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store {

using localization::Localization;

KARVEX_COMPONENT(BuyIapLabel);
KARVEX_COMPONENT(PurchasePriceShowBehaviour);

void BuyIapLabel::Describe(Fields& fields) {
    fields("iapLabel", _iapLabel);
    fields("localizationKey", _localizationKey);
    fields("enableCapsPricesOnButton", _enableCapsPricesOnButton);
    fields.Required("storeItem", _storeItem);
}

void BuyIapLabel::OnStart() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &BuyIapLabel::UpdateUi);
}

void BuyIapLabel::UpdateUi() {
    if (_iapLabel) _iapLabel->SetText(GetIapLabelString());
}

std::string BuyIapLabel::GetIapLabelString() const {
    const std::string price = PriceTextOf(_storeItem->IapId(), 1);
    const std::string text =
        price.empty() ? Localization::Get("BuyIAPButton") : Localization::Format(_localizationKey, price);
    return _enableCapsPricesOnButton ? ToUpper(text) : text;
}

void PurchasePriceShowBehaviour::Describe(Fields& fields) {
    fields.Required("_iapLabel", _iapLabel);
    fields("_iapText", _iapText);
    fields("_iapValueFormatText", _iapValueFormatText);
}

void PurchasePriceShowBehaviour::Show(const IapId* iapId, int quantity) {
    _iapLabel->SetText(GetText(iapId, quantity));
}

std::string PurchasePriceShowBehaviour::GetText(const IapId* iapId, int quantity) const {
    const std::string price = PriceTextOf(iapId, quantity);
    return price.empty() ? Localization::Get(_iapText) : FormatPrice(_iapValueFormatText, price);
}

std::string PurchasePriceShowBehaviour::FormatPrice(const std::string& textKey, const std::string& price) const {
    return Localization::Format(textKey, price);
}

}  // namespace karvex::store
