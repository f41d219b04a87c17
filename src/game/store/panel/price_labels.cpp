/*
 * Writes real-money prices and free-trial lengths onto labels, through localization keys that the
 * scene may override. An empty text from PriceTextOf means that no price is known, and each price
 * label then has its own fallback. BuyIapLabel and FreeTrialNdaysShowBehaviour refresh when
 * enabled and when the remote config changes, while the other two are written when Show is called.
 */
#include "game/store/panel/price_labels.h"

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/subscriptions/state/subscription_configs.h"

namespace karvex::store {

using localization::Localization;

KARVEX_COMPONENT(BuyIapLabel);
KARVEX_COMPONENT(PurchasePriceShowBehaviour);
KARVEX_COMPONENT(FreeTrialPurchasePriceShowBehaviour);
KARVEX_COMPONENT(FreeTrialNdaysShowBehaviour);

// Read anew on each call, so a label that refreshes picks up the current setting.
int FreeTrialDays(bool isMultiplayer) {
    using Config = subscriptions::SubscriptionAbTestConfig;
    return isMultiplayer ? Config::NmultiFreeTrialDays() : Config::NsingleFreeTrialDays();
}

void BuyIapLabel::Describe(Fields& fields) {
    fields("iapLabel", _iapLabel);
    fields("localizationKey", _localizationKey);
    fields("enableCapsPricesOnButton", _enableCapsPricesOnButton);
    // A label with no pack has no price to show: the scene is refused when it is loaded rather than showing a
    // wrong one.
    fields.Required("storeItem", _storeItem);
}

// The first text comes from OnEnable; this subscription covers later changes. It hands over a
// plain pointer to the label, so OnDestroy has to take it back.
void BuyIapLabel::OnStart() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &BuyIapLabel::UpdateUi);
}

void BuyIapLabel::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void BuyIapLabel::UpdateUi() {
    if (_iapLabel) _iapLabel->SetText(GetIapLabelString());
}

std::string BuyIapLabel::GetIapLabelString() const {
    // Uses the pack without a null check, relying on the required field in Describe. The price is
    // for a single pack.
    const std::string price = PriceTextOf(_storeItem->IapId(), 1);
    const std::string text =
        price.empty() ? Localization::Get("BuyIAPButton") : Localization::Format(_localizationKey, price);
    // Capitals apply to the fallback text as well as to the price.
    return _enableCapsPricesOnButton ? ToUpper(text) : text;
}

// These names, with their leading underscore, are the keys the scene data uses, so they must stay
// even if the members are renamed.
void PurchasePriceShowBehaviour::Describe(Fields& fields) {
    fields("_iapLabel", _iapLabel);
    fields("_iapText", _iapText);
    fields("_iapValueFormatText", _iapValueFormatText);
}

void PurchasePriceShowBehaviour::Show(const IapId* iapId, int quantity) {
    if (_iapLabel) _iapLabel->SetText(GetText(iapId, quantity));
}

// Both inner calls are virtual, so a derived class can change the wording and keep this choice.
std::string PurchasePriceShowBehaviour::GetText(const IapId* iapId, int quantity) const {
    const std::string price = PriceTextOf(iapId, quantity);
    return price.empty() ? GetText(_iapText) : GetText(_iapValueFormatText, price);
}

std::string PurchasePriceShowBehaviour::GetText(const std::string& textKey, const std::string& price) const {
    return Localization::Format(textKey, price);
}

// Ignores its argument and reads the member, which is also what the caller above passes.
std::string PurchasePriceShowBehaviour::GetText(const std::string&) const {
    return Localization::Get(_iapText);
}

void FreeTrialPurchasePriceShowBehaviour::Describe(Fields& fields) {
    PurchasePriceShowBehaviour::Describe(fields);
    fields("NoFreeTrialKey", _noFreeTrialKey);
    fields("isMultiplayer", _isMultiplayer);
    fields("dontIncludeDays", _dontIncludeDays);
}

// With a trial, the base method calls back into the override below, which adds the days. Without
// one, an unknown price leaves the label empty instead of showing the button text.
std::string FreeTrialPurchasePriceShowBehaviour::GetText(const IapId* iapId, int quantity) const {
    if (iapId && iapId->HasFreeTrial()) return PurchasePriceShowBehaviour::GetText(iapId, quantity);
    const std::string price = PriceTextOf(iapId, quantity);
    return price.empty() ? std::string() : ToUpper(Localization::Format(_noFreeTrialKey, price));
}

// Leaving out the days moves the price from "{1}" to "{0}", so the key must suit the flag. With 7
// days and "$4.99", "{0} days, then {1}" becomes "7 DAYS, THEN $4.99".
std::string FreeTrialPurchasePriceShowBehaviour::GetText(const std::string& textKey, const std::string& price) const {
    const std::string text = _dontIncludeDays ? Localization::Format(textKey, price)
                                              : Localization::Format(textKey, FreeTrialDays(_isMultiplayer), price);
    return ToUpper(text);
}

void FreeTrialNdaysShowBehaviour::Describe(Fields& fields) {
    fields("formatedTextKey", _formatedTextKey);
    fields("isMultiplayer", _isMultiplayer);
}

// Takes the label from its own object, so unlike the other components it has no label field to set
// in the scene.
void FreeTrialNdaysShowBehaviour::OnCreate() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &FreeTrialNdaysShowBehaviour::UpdateUi);
    _label = GetComponent<Label>();
}

void FreeTrialNdaysShowBehaviour::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void FreeTrialNdaysShowBehaviour::UpdateUi() {
    // Its object may hold no label of its own; there is then nothing to write.
    if (_label) _label->SetText(Localization::Format(_formatedTextKey, FreeTrialDays(_isMultiplayer)));
}

}  // namespace karvex::store
