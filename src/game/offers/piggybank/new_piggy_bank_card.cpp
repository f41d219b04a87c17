#include "game/offers/piggybank/new_piggy_bank_card.h"

#include "base/guard.h"
#include "engine/animation/animation_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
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

constexpr const char* CountdownMethod = "UpdateCountdown";

}  // namespace

KARVEX_COMPONENT(NewPiggyBankCard);
KARVEX_COMPONENT(PiggyBankCardUiAppleTest);

void NewPiggyBankCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_amountLabel", _amountLabel);
    fields("_titleLabel", _titleLabel);
    fields("_titleLabelIsFull", _titleLabelIsFull);
    fields("_buyButtonBackground", _buyButtonBackground);
    fields("_backgroundSprite", _backgroundSprite);
    fields("_frameAroundCardNotFull", _frameAroundCardNotFull);
    fields("_frameAroundCardFull", _frameAroundCardFull);
    fields("_emptyPiggyLabel", _emptyPiggyLabel);
    fields("_priceLabel", _priceLabel);
    fields("_expireTimeContainer", _expireTimeContainer);
    fields("_expireTimeLabel", _expireTimeLabel);
    fields("_piggySkeleton", _piggySkeleton);
    fields("_glowAnimation", _glowAnimation);
    fields("_idleAnimation", _idleAnimation);
    fields("_backgroundColorCantBuy", _backgroundColorCantBuy);
    fields("_backgroundColorCanBuyButNotFull", _backgroundColorCanBuyButNotFull);
    fields("_backgroundColorFull", _backgroundColorFull);
    fields("_piggyBankGlow", _piggyBankGlow);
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
    bank.StoredAmountChanged.Subscribe(this, &NewPiggyBankCard::OnStoredAmountChanged);
    bank.BrokePiggyBank.Subscribe(this, &NewPiggyBankCard::OnBrokePiggyBank);
    bank.AmountExpirationChanged.Subscribe(this, &NewPiggyBankCard::OnExpirationChanged);
    _buyItemIap = GetComponent<store::BuyItemIap>();
}

void NewPiggyBankCard::OnDestroy() {
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.StoredAmountChanged.UnsubscribeAll(this);
    bank.BrokePiggyBank.UnsubscribeAll(this);
    bank.AmountExpirationChanged.UnsubscribeAll(this);
}

void NewPiggyBankCard::OnEnable() {
    const NewPiggyBankInteractor& bank = Interactor();
    if (!bank.IsEnabled() || !bank.PastTutorialPhase() || !bank.HasPiggyBank) {
        GetSceneObject().SetActive(false);
        return;
    }
    Refresh();
    UpdateCountdown();
    InvokeRepeating(CountdownMethod, 1, 1);
}

void NewPiggyBankCard::OnDisable() {
    CancelInvoke(CountdownMethod);
}

void NewPiggyBankCard::Refresh() {
    NewPiggyBankInteractor& bank = Interactor();
    NewPiggyBankStoreItemData* data = bank.CurrentStoreData();
    if (_buyItemIap) _buyItemIap->Set(data);
    const int amount = bank.CurrentAmount();
    const int max = bank.MaxAmount();
    _isEmpty = amount < max / 2;
    _isFull = !_isEmpty && amount >= max;
    _isHalfFull = !_isEmpty && !_isFull;
    if (_priceLabel) _priceLabel->SetText(_buyItemIap ? _buyItemIap->PriceText() : std::string());
    if (_amountLabel) {
        _amountLabel->SetText(core::FormattedString(store::UiHardCurrencyMultiplier::GetDisplayValue(amount)));
    }
    if (_emptyPiggyLabel) _emptyPiggyLabel->SetActive(_isEmpty);
    if (_titleLabel) _titleLabel->SetActive(!_isFull);
    if (_titleLabelIsFull) _titleLabelIsFull->SetActive(_isFull);
    if (_backgroundSprite) {
        _backgroundSprite->SetColor(_isEmpty      ? _backgroundColorCantBuy
                                    : _isHalfFull ? _backgroundColorCanBuyButNotFull
                                                  : _backgroundColorFull);
    }
    if (_frameAroundCardFull) _frameAroundCardFull->SetActive(_isFull);
    if (_frameAroundCardNotFull) _frameAroundCardNotFull->SetActive(!_isFull);
    if (_buyButtonBackground) _buyButtonBackground->SetActive(!_isEmpty);
    UpdateCountdown();
    UpdateAnimation();
}

void NewPiggyBankCard::UpdateAnimation() {
    if (_piggyBankGlow) _piggyBankGlow->UpdateGlow(true, _isFull);
    if (_piggySkeleton) _piggySkeleton->SetAnimation(_isFull ? _glowAnimation : _idleAnimation, true);
}

void NewPiggyBankCard::UpdateCountdown() {
    if (!_expireTimeContainer) return;
    _expireTimeContainer->SetActive(_isFull);
    if (!_isFull || !_expireTimeLabel) return;
    const TimeSpan left = Interactor().AmountExpireDate() - core::TrustedClock::UtcNow();
    // Past the expiry the label keeps its last text.
    if (left <= TimeSpan()) return;
    _expireTimeLabel->SetText(ui::WidgetUtils::FormatTimeSpan(left));
    _expireTimeLabel->SetColor(Color::White);
}

void NewPiggyBankCard::OnPressedCard() {
    NewPiggyBankInteractor& bank = Interactor();
    if (bank.CurrentAmount() < bank.CanBreakAmount()) return;
    bank.OnOpenPressed("NewPiggyBankStoreCard");
    bank.PiggyBankSyncer().Sync(Guard(this, [this](bool synced) {
        if (!synced) {
            ShowNoConnectionPopup();
            return;
        }
        if (_buyItemIap) _buyItemIap->Buy(store::PurchaseProcessor::PiggyBank);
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
    if (!dialog) return;
    dialog->SetInfo(Localization::Get("ErrorConnectionTitle"), Localization::Get("ErrorMaintenanceContent"));
    dialog->Show();
}

void NewPiggyBankCard::OnBrokePiggyBank(int amount) {
    Ref<NewPiggyBankPopup> popup = _popup;
    // As for the dialog: a card made by the card table finds the menus' popup.
    if (!popup) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
            popup = popups->Get<NewPiggyBankPopup>();
        }
    }
    if (popup) popup->ShowPopupAndOpenAnimation(amount);
    GetSceneObject().SetActive(false);
    if (_cardsTable) _cardsTable->Reposition();
}

void PiggyBankCardUiAppleTest::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("storeData", _storeData);
    fields("priceTag", _priceTag);
    fields.Method("TryToEnable", &PiggyBankCardUiAppleTest::TryToEnable);
    fields.Method("FakeBuy", &PiggyBankCardUiAppleTest::FakeBuy);
}

void PiggyBankCardUiAppleTest::OnCreate() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &PiggyBankCardUiAppleTest::TryToEnable);
}

void PiggyBankCardUiAppleTest::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

bool PiggyBankCardUiAppleTest::AppleTestEnabled() {
    const remoteconfig::AppleTest* mode = App::NewPiggyBankInteractor().AppleTest;
    return mode && mode->Enabled();
}

void PiggyBankCardUiAppleTest::TryToEnable() {
    GetSceneObject().SetActive(AppleTestEnabled());
}

void PiggyBankCardUiAppleTest::OnEnable() {
    if (!AppleTestEnabled()) GetSceneObject().SetActive(false);
    if (!_buyItemIap) _buyItemIap = GetComponent<store::BuyItemIap>();
    if (_buyItemIap) _buyItemIap->Set(_storeData.Get());
    if (_priceTag && _buyItemIap) _priceTag->SetText(_buyItemIap->PriceText());
}

void PiggyBankCardUiAppleTest::FakeBuy() {
    NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.HasPiggyBank = true;
    bank.SetCurrentAmount(bank.MaxAmount());
    if (_buyItemIap) _buyItemIap->Buy(store::PurchaseProcessor::Default);
}

}  // namespace karvex::offers
