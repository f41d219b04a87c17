#include "game/store/popups/buy_confirmation.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

using localization::Localization;

KARVEX_COMPONENT(BuyConfirmation);
KARVEX_COMPONENT(BuyConfirmationCustom);
KARVEX_COMPONENT(BuyConfirmationGeneric);
Ref<BuyConfirmation> PostCancelPopupManager::Instance() {
    return nullptr;
}

void BuyConfirmation::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_title", _title);
    fields("_purchaseTitleText", _purchaseTitleText);
    fields("_instantDeliveryTitleText", _instantDeliveryTitleText);
    fields("_dialogDeliveryTime", _dialogDeliveryTime);
    fields.Required("_popupRoot", _popupRoot);
    fields.Required("_buyPanel", _buyPanel);
    fields.Method("ConfirmPurchase", &BuyConfirmation::ConfirmPurchase);
    fields.Method("CancelPurchase", &BuyConfirmation::CancelPurchase);
}

// Nothing undoes these at destruction: a signal drops a subscriber as it dies.
void BuyConfirmation::OnCreate() {
    PopupView::OnCreate();
    _buyPanel->Updated.Subscribe(this, &BuyConfirmation::OnBuyPanelUpdated);
    // A popup built while the app is not running has no store to hear.
    if (!App::IsValid()) return;
    App::Store().ItemBought.Subscribe(this, &BuyConfirmation::OnItemBought);
    App::Store().OrderUpdated.Subscribe(this, &BuyConfirmation::OnOrderUpdated);
}

void BuyConfirmation::Show(IBuyable& buyable, int quantity, BuyOptions allowedOptions, ConfirmationCallback result) {
    PopupView::Show();
    const bool isInstant = HasFlag(allowedOptions, BuyOptions::Instant);
    if (_title) _title->SetKey(isInstant ? _instantDeliveryTitleText : _purchaseTitleText);
    // Forced: an unforced Set for the item shown last time changes nothing, and that would keep the locked-weapon
    // warning of the last opening for a weapon whose tier has since become usable.
    _buyPanel->Set(&buyable, quantity, allowedOptions, Alignment{0.5F, 0.5F}, 0, true);
    WarnAboutLockedWeapon(buyable);
    _result = std::move(result);
    _confirmed = false;
    _popupRoot->SetActive(true);
    ShowDialogs(buyable);
}

void BuyConfirmation::ShowDialogs(const IBuyable& buyable) {
    if (GetComponentInParent<ui::PopupFactory>() && !_dialogDeliveryTime.empty()) ShowDialogsForDeliverables(buyable);
}

void BuyConfirmation::WarnAboutLockedWeapon(const IBuyable& buyable) {
    const auto* weapon = dynamic_cast<const weapons::WeaponData*>(&buyable);
    if (!weapon || !App::BlockUseWeaponTiers() || weapon->IsTierUsable()) return;
    const Ref<campaign::RegionData> region = App::User().Regions().RegionForTier(weapon->MinTier());
    _buyPanel->SetOverrideTitle(
        region && region->IsValid()
            ? Localization::Format("BuyingLockedWeaponWarning", weapon->Title(), region->Title())
            : Localization::Format("BuyingLockedWeaponWarningWithoutCity", weapon->Title()));
}

void BuyConfirmation::ShowDialogsForDeliverables(const IBuyable& buyable) {
    const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>();
    if (buyable.DeliveryTime() == TimeSpan()) return;
    if (App::Store().GetPendingOrderForItem(&buyable) || App::User().HasBoughtAnyUpgradeWithDeliveryTime()) return;
    StartRoutine(ShowDeliveryTimePopup(popups->GetPreloaded<menus::DialogPopup>()));
}

Routine BuyConfirmation::ShowDeliveryTimePopup(Ref<menus::DialogPopup> dialog) {
    _popupRoot->SetActive(false);
    dialog->SetInfo(_dialogDeliveryTime, true).Show();
    while (dialog && dialog->GetSceneObject().ActiveSelf()) co_await NextFrame();
    _popupRoot->SetActive(true);
}

void BuyConfirmation::Answer(bool confirmed) {
    if (!IsShowing()) return;  // the first answer stands while it fades out
    _confirmed = confirmed;
    Dismiss();
}

void BuyConfirmation::OnBuyPanelUpdated() {
    if (_buyPanel->AllowedOptions() == BuyOptions::None) CancelIfShowing(_buyPanel->Item().Get());
}

void BuyConfirmation::OnItemBought(IBuyable& item, int, Currency) {
    CancelIfShowing(&item);
}

void BuyConfirmation::OnOrderUpdated(Order& order, bool delivered) {
    if (delivered) CancelIfShowing(order.Item().Get());
}

void BuyConfirmation::CancelIfShowing(const IBuyable* item) {
    if (item != _buyPanel->Item().Get()) return;
    _confirmed = false;
    Dismiss();
}

void BuyConfirmation::OnDisable() {
    const ConfirmationCallback result = std::exchange(_result, nullptr);
    const bool confirmed = _confirmed;
    PopupView::OnDisable();
    // Closed as the game shuts down, there is no purchase left to answer.
    if (result && App::IsValid()) result(confirmed);
}

void BuyConfirmationCustom::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("ConfirmButtonPressed", &BuyConfirmationCustom::ConfirmButtonPressed);
    fields.Method("CancelButtonPressed", &BuyConfirmationCustom::CancelButtonPressed);
}

void BuyConfirmationCustom::Show(ConfirmationCallback result) {
    PopupView::Show();
    _result = std::move(result);
}

void BuyConfirmationCustom::Answer(bool confirmed) {
    if (!IsShowing()) return;
    // Taken out first: a second tap must not buy again. Dismissed before answering, so that an answer which opens
    // this popup again is not closed by it.
    const ConfirmationCallback result = std::exchange(_result, nullptr);
    Dismiss();
    if (result) result(confirmed);
}

void BuyConfirmationGeneric::Describe(Fields& fields) {
    BuyConfirmationCustom::Describe(fields);
    // The popup exists to show these, so a template without them is refused when it is loaded.
    fields.Required("costLabel", _costLabel);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("descriptionLabel", _descriptionLabel);
    fields("diamondSprite", _diamondSprite);
    fields.Required("buyButtonLabel", _buyButtonLabel);
}

void BuyConfirmationGeneric::Show(std::string title, std::string description, std::string cost, bool hideDiamonds,
                                  ConfirmationCallback result, std::string buyButtonKey) {
    Show(std::move(result));
    _titleLabel->SetText(std::move(title));
    _descriptionLabel->SetText(std::move(description));
    _costLabel->SetText(std::move(cost));
    _buyButtonLabel->SetKey(buyButtonKey.empty() ? "Open" : std::move(buyButtonKey));
    core::SetActive(_diamondSprite, !hideDiamonds);
}

}  // namespace karvex::store
