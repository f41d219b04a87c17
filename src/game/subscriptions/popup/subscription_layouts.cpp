#include "game/subscriptions/popup/subscription_layouts.h"

#include <cmath>

#include "base/log.h"
#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(SubscriptionAndroidLayout);
KARVEX_COMPONENT(SubscriptionBenefitsLabelsUpdater);
KARVEX_COMPONENT(SubscriptionPriceDaysLabel);

void SubscriptionPriceDaysLabel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("key", _key);
    fields("upperCase", _upperCase);
    fields("hasFreeTrialDays", _hasFreeTrialDays);
    fields("hasPrice", _hasPrice);
    fields("priceComesFirst", _priceComesFirst);
    fields("buyPanel", _buyPanel);
}

void SubscriptionPriceDaysLabel::OnCreate() {
    _label = GetComponent<Label>();
}

int SubscriptionPriceDaysLabel::NSingleFreeTrialDays() {
    return SubscriptionAbTestConfig::NsingleFreeTrialDays();
}

void SubscriptionPriceDaysLabel::UpdateLabel() {
    // Placed on an object without a label, it has nothing to write.
    if (!_label) return;
    // A label that states no price needs no buy panel.
    const std::string price = _buyPanel ? _buyPanel->GetIapLabelString() : std::string();
    const int days = NSingleFreeTrialDays();
    std::string text;
    if (_hasPrice && _hasFreeTrialDays) {
        text = _priceComesFirst ? Localization::Format(_key, price, days) : Localization::Format(_key, days, price);
    } else if (_hasPrice) {
        text = Localization::Format(_key, price);
    } else if (_hasFreeTrialDays) {
        text = Localization::Format(_key, days);
    } else {
        text = Localization::Get(_key);
    }
    _label->SetText(_upperCase ? ToUpper(text) : text);
}

void SubscriptionBaseLayout::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("subscriptionPopup", _subscriptionPopup);
    fields.Method("BuySubscription", &SubscriptionBaseLayout::BuySubscription);
}

SubscriptionPopup* SubscriptionBaseLayout::Popup() const {
    if (_subscriptionPopup) return _subscriptionPopup.Get();
    // A layout's template is shared by the popups that list it, so the one it sits in is its owner when none is named.
    const Ref<SubscriptionPopup> found = GetComponentInParent<SubscriptionPopup>(true);
    return found.Get();
}

void SubscriptionBaseLayout::RepositionIfActive(const Ref<LayoutGroup>& grid) {
    if (grid && grid->GetSceneObject().ActiveInHierarchy()) grid->Reposition();
}

std::string SubscriptionBaseLayout::GetPriceColored(const std::string& price) {
    if (!core::RuntimeInfo::IsIos()) return price;
    return "[" + std::string(colorPrice) + "]" + price;
}

std::string SubscriptionBaseLayout::PriceOf(const Ref<store::StoreItemPackData>& pack) {
    if (!pack) return {};
    return store::PriceTextOf(pack->IapId(), 1);
}

void SubscriptionBaseLayout::SubscriptionShown(const Ref<store::StoreItemPackData>& pack, int position) const {
    if (!pack) return;
    if (SubscriptionPopup* popup = Popup()) popup->OnSubscriptionShow(pack, position);
}

void SubscriptionBaseLayout::BuySubscription() {
    if (SubscriptionPopup* popup = Popup()) popup->BuySubscription(*this);
}

void SubscriptionAndroidLayout::Describe(Fields& fields) {
    SubscriptionBaseLayout::Describe(fields);
    fields("closeButton", _closeButton);
    fields("weeklyIap", _weeklyIap);
    fields("monthlyIap", _monthlyIap);
    fields("yearlyIap", _yearlyIap);
    fields("weeklyBuyPanel", _weeklyBuyPanel);
    fields("monthlyBuyPanel", _monthlyBuyPanel);
    fields("yearlyBuyPanel", _yearlyBuyPanel);
    fields("BenefitLabels", _benefitLabels);
    fields.Method("OnWeeklyClicked", &SubscriptionAndroidLayout::OnWeeklyClicked);
    fields.Method("OnMonthlyClicked", &SubscriptionAndroidLayout::OnMonthlyClicked);
    fields.Method("OnYearlyClicked", &SubscriptionAndroidLayout::OnYearlyClicked);
}

void SubscriptionAndroidLayout::OnStart() {
    // Our popups carry one close button on their frame, bound to the popup itself, so a layout may author none.
    if (_closeButton) {
        _closeButton->Clicked.Subscribe(this, [this] {
            if (SubscriptionPopup* popup = Popup()) popup->CloseButtonClick();
        });
    }
    // The panels show each period's price, centred; the layout's own buttons buy. A period left out of the template
    // has no panel to set.
    for (const auto& [panel, pack] :
         {std::pair{&_weeklyBuyPanel, &_weeklyIap}, std::pair{&_monthlyBuyPanel, &_monthlyIap},
          std::pair{&_yearlyBuyPanel, &_yearlyIap}}) {
        if (*panel && *pack) (*panel)->Set(pack->Get(), 1, store::BuyPanel::Options::All, Alignment{0.5F, 0.5F});
    }
    SetupRewards();
}

void SubscriptionAndroidLayout::OnEnable() {
    SubscriptionShown(_weeklyIap, 3);
    SubscriptionShown(_monthlyIap, 2);
    SubscriptionShown(_yearlyIap, 1);
}

void SubscriptionAndroidLayout::SetupRewards() {
    // The benefit lines are optional; without a running game there is no bonus to state.
    if (_benefitLabels && App::IsValid()) {
        _benefitLabels->UpdateSoftCurrencyBonusLabel(
            App::SinglePlayerSubscriptionInteractor().UiRepetitionSoftCurrencyRewardBonus());
    }
}

void SubscriptionAndroidLayout::Select(const Ref<store::StoreItemPackData>& pack) {
    _selectedIap = pack;
    BuySubscription();
}

void SubscriptionAndroidLayout::OnWeeklyClicked() {
    Select(_weeklyIap);
}

void SubscriptionAndroidLayout::OnMonthlyClicked() {
    Select(_monthlyIap);
}

void SubscriptionAndroidLayout::OnYearlyClicked() {
    Select(_yearlyIap);
}

void SubscriptionBenefitsLabelsUpdater::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_exclusiveWeaponsLine", _exclusiveWeaponsLine);
    fields("_freeTrialWeaponLine", _freeTrialWeaponLine);
    fields("_extraCoinsLine", _extraCoinsLine);
    fields.Required("_extraEnergyLine", _extraEnergyLine);
    fields.Required("_fasterUpgradesLine", _fasterUpgradesLine);
    fields("freeTrialWeaponLineObject", _freeTrialWeaponLineObject);
    fields("exclusiveWeaponsLineLabelKey", _exclusiveWeaponsLineLabelKey);
    fields("freeTrialWeaponLineLabelKey", _freeTrialWeaponLineLabelKey);
    fields("extraCoinsLineLabelKey", _extraCoinsLineLabelKey);
    fields("extraEnergyLineLabelKey", _extraEnergyLineLabelKey);
    fields("fasterUpgradesLineLabelKey", _fasterUpgradesLineLabelKey);
}

void SubscriptionBenefitsLabelsUpdater::OnEnable() {
    // A template opened without a running game (a preview) keeps its authored lines.
    if (!App::IsValid()) return;
    UpdateExclusiveWeaponsLine();
    UpdateFreeTrialWeaponLine();
    UpdateExtraEnergyLine();
    UpdateFasterUpgradesLine();
    UpdateSoftCurrencyBonusLabel(App::SinglePlayerSubscriptionInteractor().UiRepetitionSoftCurrencyRewardBonus());
}

void SubscriptionBenefitsLabelsUpdater::UpdateExclusiveWeaponsLine() {
    _exclusiveWeaponsLine->SetText(Localization::Get(_exclusiveWeaponsLineLabelKey));
}

void SubscriptionBenefitsLabelsUpdater::UpdateFreeTrialWeaponLine() {
    const SinglePlayerSubscriptionInteractor& premium = App::SinglePlayerSubscriptionInteractor();
    if (premium.UiHasPrizeWeapon()) {
        if (_freeTrialWeaponLine) {
            _freeTrialWeaponLine->SetText(
                Localization::Format(_freeTrialWeaponLineLabelKey, premium.PrizeWeapon()->Title()));
        }
        if (_freeTrialWeaponLineObject) _freeTrialWeaponLineObject->SetActive(true);
    } else if (_freeTrialWeaponLineObject) {
        _freeTrialWeaponLineObject->SetActive(false);
    }
}

void SubscriptionBenefitsLabelsUpdater::UpdateExtraEnergyLine() {
    const float usual = static_cast<float>(App::User().MaxEnergy());
    const float premium = static_cast<float>(App::SinglePlayerSubscriptionInteractor().UiMaxEnergy());
    // An energy without a maximum would divide by zero: it shows no extra.
    const int percent = usual > 0 ? static_cast<int>(std::ceil((premium - usual) * 100.0F / usual)) : 0;
    _extraEnergyLine->SetText(Localization::Format(_extraEnergyLineLabelKey, percent));
}

void SubscriptionBenefitsLabelsUpdater::UpdateFasterUpgradesLine() {
    // In single precision, as a float shows: seven significant digits, so that (1 - 0.7) * 100 reads 30.
    const float faster = (1.0F - App::SinglePlayerSubscriptionInteractor().UiUpgradeTimeMultiplier()) * 100.0F;
    _fasterUpgradesLine->SetText(Localization::Format(_fasterUpgradesLineLabelKey, faster));
}

void SubscriptionBenefitsLabelsUpdater::UpdateSoftCurrencyBonusLabel(double softBonus) {
    // In whole percents: a bonus kept in single precision, 0.2 say, is 20.0000002980232 as a double times a hundred,
    // which the line would show digit by digit.
    if (_extraCoinsLine)
        _extraCoinsLine->SetText(Localization::Format(_extraCoinsLineLabelKey, std::lround(softBonus * 100)));
}

}  // namespace karvex::subscriptions
