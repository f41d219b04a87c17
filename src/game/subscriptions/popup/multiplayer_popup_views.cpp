/*
 * Fills the text of the multiplayer subscription popup from two independent components. One reads
 * the energy perks from the config each time it is enabled and writes them into the set of lines
 * for the running platform, hiding what the config does not grant. The other writes the title,
 * choosing between two texts by whether the player already subscribes to Premium, and writes it
 * again on a language change or a later enabling.
 */
#include "game/subscriptions/popup/multiplayer_popup_views.h"

#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(PremiumPlusPopupUpdater);
KARVEX_COMPONENT(MultiplayerSubscriptionTitleLabelSetter);

void PremiumPlusPopupUpdater::LinesSetup::Describe(Fields& fields) {
    fields.Required("firstLine", firstLine);
    fields.Required("secondLine", secondLine);
    fields.Required("disclaimerLineText", disclaimerLineText);
}

void PremiumPlusPopupUpdater::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("defaultLineSetup", _defaultLineSetup);
    fields("androidLineSetup", _androidLineSetup);
}

// Both setups get their labels here, since the platform's one is only picked in `OnEnable`, which
// uses the labels without looking them up.
void PremiumPlusPopupUpdater::OnCreate() {
    SetupLineTexts(_defaultLineSetup);
    SetupLineTexts(_androidLineSetup);
}

void PremiumPlusPopupUpdater::SetupLineTexts(LinesSetup& setup) {
    setup.firstLineText = setup.firstLine->GetComponentInChildren<Label>(true);
    setup.secondLineText = setup.secondLine->GetComponentInChildren<Label>(true);
}

// The config is read anew at each enabling, so changed perks show the next time the popup opens.
void PremiumPlusPopupUpdater::OnEnable() {
    const PremiumPlusPopupConfig& config = PremiumPlusPopupConfig::Get();
    const LinesSetup& setup = core::RuntimeInfo::IsAndroid() ? _androidLineSetup : _defaultLineSetup;
    UpdateFirstLine(setup, config.EnergySpeedUpChargeRate);
    UpdateSecondLine(setup, config.FreeEnergyRefillsPerPeriod, config.FreeEnergyRefillsCooldownInDays);
    UpdateDisclaimer(setup, config.FreeEnergyRefillsPerPeriod, config.EnergySpeedUpChargeRate);
}

// The rate is a fraction shown as a percentage: 0.25 is passed to the text as 25. A rate of zero
// or less selects the text that takes no number.
void PremiumPlusPopupUpdater::UpdateFirstLine(const LinesSetup& setup, float chargeRate) {
    setup.firstLineText->SetText(chargeRate > 0 ? Localization::Format(extraEnergyLineRechargeKey, chargeRate * 100)
                                                : Localization::Format(extraEnergyLineKey));
}

// `refillPeriod` is the cooldown in days. With no refills the whole line is hidden and its label
// keeps its former text.
void PremiumPlusPopupUpdater::UpdateSecondLine(const LinesSetup& setup, int refillPerPeriod, int refillPeriod) {
    setup.secondLine->SetActive(refillPerPeriod > 0);
    if (refillPerPeriod <= 0) return;
    setup.secondLineText->SetText(Localization::Format(freeRefillLineKey, refillPerPeriod, refillPeriod));
}

// Either perk is enough to show the disclaimer. A charge rate of 0.5 without refills gives the
// "**" text alone; from one refill on, the refill text follows after " | ".
void PremiumPlusPopupUpdater::UpdateDisclaimer(const LinesSetup& setup, int refillPerPeriod, float chargeRate) {
    const bool shown = refillPerPeriod > 0 || chargeRate > 0;
    setup.disclaimerLineText->GetSceneObject().SetActive(shown);
    if (!shown) return;
    std::string text = "**" + Localization::Format(rechargeRateDisclaimerKey);
    if (refillPerPeriod >= 1) text += " | " + Localization::Format(freeRefillDisclaimerKey);
    setup.disclaimerLineText->SetText(text);
}

void MultiplayerSubscriptionTitleLabelSetter::OnCreate() {
    _title = GetComponent<Label>();
    // Subscribed from creation to destruction rather than while enabled, so a title that is hidden
    // during a language change is still rewritten.
    localization::Localization::LanguageSelectedEvent().Subscribe(this, [this](const std::string&) { OnLocalize(); });
}

void MultiplayerSubscriptionTitleLabelSetter::OnDestroy() {
    localization::Localization::LanguageSelectedEvent().UnsubscribeAll(this);
}

void MultiplayerSubscriptionTitleLabelSetter::OnStart() {
    _wasStarted = true;
    OnLocalize();
}

void MultiplayerSubscriptionTitleLabelSetter::OnEnable() {
    // The first enabling comes before `OnStart`, which writes the title itself. Later ones refresh
    // it here, as the player may have subscribed in the meantime.
    if (_wasStarted) OnLocalize();
}

void MultiplayerSubscriptionTitleLabelSetter::OnLocalize() {
    // Without the interactor the player counts as no subscriber and gets the ordinary title.
    const auto* premium = app::Holdings::Find<SinglePlayerSubscriptionInteractor>();
    const bool upgrade = premium && premium->IsSubscriber();
    // Placed on an object without a label, the setter has no title to write; it still raises its event.
    if (_title) {
        _title->SetText(Localization::Format(upgrade ? "MultiplayerSubscriptionPopupUpgradeTitle"
                                                     : "MultiplayerSubscriptionPopupTitle"));
    }
    OnTextChanged();
}

}  // namespace karvex::subscriptions
