/*
 * Draws the piggy bank's state on a store card and starts the purchase that breaks it. The
 * interactor holds the amount, capacity and expiry; its change events lead to Refresh, which
 * derives the fill flags that the countdown and the animation read. A press syncs the bank before
 * buying, and the break comes back later as an event that opens the popup and hides the card. A
 * second, smaller component offers a purchase in the platform's review mode and follows changes of
 * the remote configuration.
 */
#include "game/offers/piggybank/new_piggy_bank_card.h"

#include "base/guard.h"
#include "engine/animation/animation_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_popup.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/piggybank/piggy_bank_glow.h"
#include "game/offers/piggybank/piggy_bank_syncer.h"
#include "game/offers/piggybank/piggy_skeleton_animation.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"

namespace karvex::offers {
namespace {

using localization::Localization;

// Describe registers the method under this name, and InvokeRepeating and CancelInvoke refer to it
// by the same name, so all three must agree.
constexpr const char* CountdownMethod = "UpdateCountdown";

}  // namespace

KARVEX_COMPONENT(NewPiggyBankCard);
KARVEX_COMPONENT(PiggyBankCardUiAppleTest);

void NewPiggyBankCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_amountLabel", _amountLabel);
    fields.Required("_titleLabel", _titleLabel);
    fields.Required("_titleLabelIsFull", _titleLabelIsFull);
    fields.Required("_buyButtonBackground", _buyButtonBackground);
    fields.Required("_backgroundSprite", _backgroundSprite);
    fields.Required("_frameAroundCardNotFull", _frameAroundCardNotFull);
    fields.Required("_frameAroundCardFull", _frameAroundCardFull);
    fields.Required("_emptyPiggyLabel", _emptyPiggyLabel);
    fields.Required("_priceLabel", _priceLabel);
    fields.Required("_expireTimeContainer", _expireTimeContainer);
    fields.Required("_expireTimeLabel", _expireTimeLabel);
    fields.Required("_piggySkeleton", _piggySkeleton);
    fields("_glowAnimation", _glowAnimation);
    fields("_idleAnimation", _idleAnimation);
    fields("_backgroundColorCantBuy", _backgroundColorCantBuy);
    fields("_backgroundColorCanBuyButNotFull", _backgroundColorCanBuyButNotFull);
    fields("_backgroundColorFull", _backgroundColorFull);
    fields.Required("_piggyBankGlow", _piggyBankGlow);
    // Not required: a card without the two popups falls back to the preloaded ones, and one
    // without a table skips the repositioning.
    fields("popup", _popup);
    fields("cardsTable", _cardsTable);
    fields("dialogPopup", _dialogPopup);
    fields.Method("OnPressedCard", &NewPiggyBankCard::OnPressedCard);
    fields.Method(CountdownMethod, &NewPiggyBankCard::UpdateCountdown);
}

NewPiggyBankInteractor& NewPiggyBankCard::Interactor() {
    return App::NewPiggyBankInteractor();
}

void NewPiggyBankCard::OnCreate() {
    NewPiggyBankInteractor& bank = Interactor();
    // The subscriptions last from creation to destruction, not from enable to disable, so the
    // events reach a disabled card too.
    bank.StoredAmountChanged.Subscribe(this, &NewPiggyBankCard::OnStoredAmountChanged);
    bank.BrokePiggyBank.Subscribe(this, &NewPiggyBankCard::OnBrokePiggyBank);
    bank.AmountExpirationChanged.Subscribe(this, &NewPiggyBankCard::OnExpirationChanged);
    _buyItemIap = GetComponent<store::BuyItemIap>();
}

void NewPiggyBankCard::OnDestroy() {
    // The interactor is reached through App, so there is nothing to unsubscribe from once App is
    // gone.
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.StoredAmountChanged.UnsubscribeAll(this);
    bank.BrokePiggyBank.UnsubscribeAll(this);
    bank.AmountExpirationChanged.UnsubscribeAll(this);
}

void NewPiggyBankCard::OnEnable() {
    const NewPiggyBankInteractor& bank = Interactor();
    // This class never turns the object back on; when something else enables it, these checks run
    // anew.
    if (!bank.IsEnabled() || !bank.PastTutorialPhase() || !bank.HasPiggyBank) {
        GetSceneObject().SetActive(false);
        return;
    }
    Refresh();
    UpdateCountdown();
    InvokeRepeating(CountdownMethod, 1, 1);
}

void NewPiggyBankCard::OnDisable() {
    // Without this, a card turned off and on again would run two repeats.
    CancelInvoke(CountdownMethod);
}

void NewPiggyBankCard::Refresh() {
    NewPiggyBankInteractor& bank = Interactor();
    NewPiggyBankStoreItemData* data = bank.CurrentStoreData();
    // The item is set before the price is read from the buy control. It is fetched on each refresh
    // because its cost tier follows the number of times the bank was broken.
    _buyItemIap->Set(data);
    const int amount = bank.CurrentAmount();
    const int max = bank.MaxAmount();
    // With a capacity of 250, an amount below 125 is empty, 125 to 249 is half full and 250 is
    // full; exactly one flag holds. An odd capacity rounds its half down: 25 gives 12.
    _isEmpty = amount < max / 2;
    _isFull = !_isEmpty && amount >= max;
    _isHalfFull = !_isEmpty && !_isFull;
    _priceLabel->SetText(_buyItemIap->PriceText());
    // The display value in full, grouped as the game writes every quantity on screen, as the mini card and the popup
    // write it.
    _amountLabel->SetText(localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(amount)));
    _emptyPiggyLabel->SetActive(_isEmpty);
    _titleLabel->SetActive(!_isFull);
    _titleLabelIsFull->SetActive(_isFull);
    _backgroundSprite->SetColor(_isEmpty      ? _backgroundColorCantBuy
                                : _isHalfFull ? _backgroundColorCanBuyButNotFull
                                              : _backgroundColorFull);
    _frameAroundCardFull->SetActive(_isFull);
    _frameAroundCardNotFull->SetActive(!_isFull);
    _buyButtonBackground->SetActive(!_isEmpty);
    // This call and the next read _isFull, so they come after the flags are set.
    UpdateCountdown();
    UpdateAnimation();
}

void NewPiggyBankCard::UpdateAnimation() {
    _piggyBankGlow->UpdateGlow(true, _isFull);
    _piggySkeleton->SetAnimation(_isFull ? _glowAnimation : _idleAnimation, true);
}

void NewPiggyBankCard::UpdateCountdown() {
    _expireTimeContainer->SetActive(_isFull);
    if (!_isFull) return;
    // The interactor sets the expiry to a day after the bank fills, so 90 minutes later this is 22
    // hours and 30 minutes.
    const TimeSpan left = Interactor().AmountExpireDate() - core::TrustedClock::UtcNow();
    // Past the expiry the label keeps its last text.
    if (left <= TimeSpan()) return;
    _expireTimeLabel->SetText(ui::WidgetUtils::FormatTimeSpan(left));
    _expireTimeLabel->SetColor(Color::White);
}

void NewPiggyBankCard::OnPressedCard() {
    NewPiggyBankInteractor& bank = Interactor();
    // The bank's own limit decides here, not _isEmpty, which Refresh derives from half the
    // capacity.
    if (bank.CurrentAmount() < bank.CanBreakAmount()) return;
    // Logged before the sync, so a press is reported even when the connection fails.
    bank.OnOpenPressed("NewPiggyBankStoreCard");
    // The purchase waits for the sync's answer: on false the dialog appears and nothing is bought.
    bank.PiggyBankSyncer().Sync(Guard(this, [this](bool synced) {
        if (!synced) {
            ShowNoConnectionPopup();
            return;
        }
        _buyItemIap->Buy(store::PurchaseProcessor::PiggyBank);
    }));
}

void NewPiggyBankCard::ShowNoConnectionPopup() {
    Ref<menus::DialogPopup> dialog = _dialogPopup;
    // A card laid out by the store's card table comes without the scene's references; it takes the menus' own.
    if (!dialog) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
            dialog = popups->GetPreloaded<menus::DialogPopup>();
        }
    }
    // A search that finds no popup factory shows nothing.
    if (!dialog) return;
    dialog->SetInfo(Localization::Get("ErrorConnectionTitle"), Localization::Get("ErrorMaintenanceContent"));
    dialog->Show();
}

// The interactor empties the bank before raising this event, so the amount comes as an argument;
// CurrentAmount would already give 0.
void NewPiggyBankCard::OnBrokePiggyBank(int amount) {
    Ref<NewPiggyBankPopup> popup = _popup;
    // As for the dialog: a card made by the card table finds the menus' popup.
    if (!popup) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
            popup = popups->GetPreloaded<NewPiggyBankPopup>();
        }
    }
    // A scene without the menus' popups shows no popup for it.
    if (popup) popup->ShowPopupAndOpenAnimation(amount);
    GetSceneObject().SetActive(false);
    // Repositioned after the card is hidden, so that the table can close the gap.
    if (_cardsTable) _cardsTable->Reposition();
}

void PiggyBankCardUiAppleTest::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("storeData", _storeData);
    fields.Required("priceTag", _priceTag);
    fields.Method("TryToEnable", &PiggyBankCardUiAppleTest::TryToEnable);
    fields.Method("FakeBuy", &PiggyBankCardUiAppleTest::FakeBuy);
}

void PiggyBankCardUiAppleTest::OnCreate() {
    // Kept until destruction, so a later change of the configuration can turn a hidden card on
    // again.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &PiggyBankCardUiAppleTest::TryToEnable);
}

void PiggyBankCardUiAppleTest::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

bool PiggyBankCardUiAppleTest::AppleTestEnabled() {
    const remoteconfig::AppleTest* mode = App::NewPiggyBankInteractor().AppleTest;
    // A mode that was not handed over counts as switched off.
    return mode && mode->Enabled();
}

void PiggyBankCardUiAppleTest::TryToEnable() {
    GetSceneObject().SetActive(AppleTestEnabled());
}

void PiggyBankCardUiAppleTest::OnEnable() {
    if (!AppleTestEnabled()) GetSceneObject().SetActive(false);
    if (!_buyItemIap) _buyItemIap = GetComponent<store::BuyItemIap>();
    if (_buyItemIap) _buyItemIap->Set(_storeData.Get());
    if (_buyItemIap) _priceTag->SetText(_buyItemIap->PriceText());
}

void PiggyBankCardUiAppleTest::FakeBuy() {
    NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    // BreakPiggyBank returns early without a bank or below CanBreakAmount, so the bank is granted
    // and filled before the purchase; the break follows once the store reports success for one of
    // the bank's items.
    bank.HasPiggyBank = true;
    bank.SetCurrentAmount(bank.MaxAmount());
    if (_buyItemIap) _buyItemIap->Buy(store::PurchaseProcessor::Default);
}

}  // namespace karvex::offers
