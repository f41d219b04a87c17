/*
 * Fills the refill and wait cards of the energy popup, and puts an explanatory dialog in place of
 * its content until the player has run out of energy once. BuyEnergyCard polls the energy it was
 * handed at each update, while WaitForEnergyCard redraws when enabled and when the profile reports
 * a new recharge time. OutOfEnergyDialog hides the popup's root, waits in a routine for the dialog
 * to close, then brings the root back and raises the count kept in the profile.
 */
#include "game/economy/energy/popups/buy_energy_cards.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/economy/energy/energy.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/panel/buy_panel.h"

namespace karvex::economy {

using localization::Localization;

KARVEX_COMPONENT(BuyEnergyCard);
KARVEX_COMPONENT(WaitForEnergyCard);
KARVEX_COMPONENT(OutOfEnergyDialog);

std::string FreeRefillsRemainingText(int count) {
    return Localization::Format("FreeEnergyRefillRemaining", count);
}

// The text holds the time left at the moment of the call, so it counts down only if the caller
// keeps rebuilding it.
std::string NextFreeRefillsText(const IEnergyFreeRefills& refills) {
    return Localization::Format("FreeEnergyRefillNextRecharge",
                                ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(refills.NextRenewal()));
}

void BuyEnergyCard::Describe(Fields& fields) {
    fields.Required("refillInfo", _refillInfo);
    fields.Required("freeRefillInfo", _freeRefillInfo);
    fields.Required("freeRefillsText", _freeRefillsText);
    fields.Required("moreFreeRefillsText", _moreFreeRefillsText);
}

void BuyEnergyCard::SetEnergy(const Ref<IEnergy>& energy) {
    _energy = energy;
    // Drawn at once, so that a popup shown in this frame does not show the last energy's lines for a frame.
    OnUpdate();
}

void BuyEnergyCard::OnUpdate() {
    // The card runs from its creation, before the popup hands it its energy.
    if (!_energy) return;
    const IEnergyFreeRefills& refills = _energy->FreeRefills();
    // The size of the pool decides, not what is left in it: with a maximum of 3 and 0 left, the
    // free lines stay up and tell when more come.
    const bool hasPool = refills.MaxFreeRefills() > 0;
    _refillInfo->SetActive(!hasPool);
    _freeRefillInfo->SetActive(hasPool);
    if (!hasPool) return;
    _freeRefillsText->SetText(FreeRefillsRemainingText(refills.FreeRefills()));
    _moreFreeRefillsText->SetText(NextFreeRefillsText(refills));
}

void WaitForEnergyCard::Describe(Fields& fields) {
    fields.Required("_waitEnergyCostLabel", _waitEnergyCostLabel);
    fields.Required("_waitEnergyTimeLabel", _waitEnergyTimeLabel);
    fields.Required("_waitEnergyTimeText", _waitEnergyTimeText);
}

void WaitForEnergyCard::OnEnable() {
    App::User().EnergyRechargeTimeChanged.Subscribe(this, &WaitForEnergyCard::Refresh);
    // Changes raised while the card was disabled did not reach it, so it catches up here.
    Refresh();
}

void WaitForEnergyCard::OnDisable() {
    if (App::IsValid()) App::User().EnergyRechargeTimeChanged.Unsubscribe(this, &WaitForEnergyCard::Refresh);
}

void WaitForEnergyCard::Refresh() {
    const Ref<campaign::LevelData> level = App::User().Regions().SelectedLevel();
    // With no mission selected the labels keep their last text.
    if (!level) return;
    const TimeSpan wait = App::User().GetTimeToRechargeEnergy(level->EnergyCost());
    // The wait is shown only on a validated clock; otherwise the offline text replaces it. The
    // cost below is written either way.
    _waitEnergyTimeLabel->SetText(core::TrustedClock::Get().Validated()
                                      ? Localization::Format(_waitEnergyTimeText, ui::WidgetUtils::FormatTimeSpan(wait))
                                      : Localization::Get("OfflineNoEnergy"));
    _waitEnergyCostLabel->SetText(localization::Number(level->EnergyCost()));
}

void OutOfEnergyDialog::Describe(Fields& fields) {
    fields.Required("_energyPanel", _energyPanel);
    fields.Required("_popupRoot", _popupRoot);
    fields.Required("_dialogFirstOutOfEnergy", _dialogFirstOutOfEnergy);
    fields.Required("_dialogFirstOutOfEnergyPaid", _dialogFirstOutOfEnergyPaid);
}

void OutOfEnergyDialog::TryShowDialog() {
    // The count rises only once the dialog has closed, so a showing that never got that far leaves
    // it at 0 and the dialog is tried again.
    if (App::User().NumberOfOutOfEnergy() >= 1) return;
    _popupRoot->SetActive(false);
    StartRoutine(ShowDialog());
}

/// Energy may fill up, and close the popup, while the dialog is being read.
void OutOfEnergyDialog::OnDisable() {
    // Otherwise the root could stay hidden at the next showing, where TryShowDialog may return
    // without touching it.
    _popupRoot->SetActive(true);
}

Routine OutOfEnergyDialog::ShowDialog() {
    // Read from the panel, so the popup must set the panel's item before it shows. The plain
    // pointer is last used before the first wait.
    const auto* pack = _energyPanel->Item().As<store::StoreEnergyPackData>();
    // The dialog is the menus' shared one, which a popup template cannot point at: it is reached through their factory.
    const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>();
    // Nothing was explained, so the content returns and the count stays as it was.
    if (!pack || !popups) {
        _popupRoot->SetActive(true);
        co_return;
    }

    const Ref<menus::DialogPopup> dialog = popups->Get<menus::DialogPopup>();
    dialog->SetInfo(pack->HardCurrencyCost() == 0 ? _dialogFirstOutOfEnergy : _dialogFirstOutOfEnergyPaid, true).Show();
    while (dialog && dialog->GetSceneObject().ActiveInHierarchy()) co_await NextFrame();
    _popupRoot->SetActive(true);
    App::User().SetNumberOfOutOfEnergy(App::User().NumberOfOutOfEnergy() + 1);
}

}  // namespace karvex::economy
