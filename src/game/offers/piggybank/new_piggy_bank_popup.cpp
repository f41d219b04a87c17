#include "game/offers/piggybank/new_piggy_bank_popup.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/piggybank/piggy_bank_syncer.h"
#include "game/store/iap/iap.h"
#include "game/store/multipliers.h"
#include "game/store/store.h"

namespace karvex::offers {
namespace {

using localization::Localization;

constexpr double LoadingWatchdogSeconds = 6;
constexpr int MostPlayersOpenPercent = 70;

}  // namespace

KARVEX_COMPONENT(NewPiggyBankPopup);

void NewPiggyBankPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("popupContainer", _popupContainer);
    fields.Required("regularContentContainer", _regularContent);
    fields.Required("noThanksContentContainer", _noThanksContent);
    fields.Required("expiresContainer", _expiresContainer);
    fields.Required("openAnimationContainer", _openAnimationContainer);
    fields.Required("prizeContainer", _prizeContainer);
    fields.Required("openButton", _openButton);
    fields.Required("closeButton", _closeButton);
    fields.Required("loseButton", _loseButton);
    fields.Required("okButton", _okButton);
    fields.Required("gemCountLabel", _gemCountLabel);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("descriptionLabel", _descriptionLabel);
    fields.Required("timeLeftLabel", _timeLeftLabel);
    fields.Required("openNowLabel", _openNowLabel);
    fields.Required("priceLabel", _priceLabel);
    fields.Required("prizeLabel", _prizeLabel);
    fields.Required("tapLabel", _tapLabel);
    fields("openAnimationExplosionDelay", _openAnimationExplosionDelay);
    fields("location", _location);
    fields.Method("OnOpenPressed", &NewPiggyBankPopup::OnOpenPressed);
    fields.Method("OnClosePressed", &NewPiggyBankPopup::OnClosePressed);
    fields.Method("OnLoseDiamondsPressed", &NewPiggyBankPopup::OnLoseDiamondsPressed);
    fields.Method("OnCloseOpenAnimationPressed", &NewPiggyBankPopup::OnCloseOpenAnimationPressed);
}

NewPiggyBankInteractor& NewPiggyBankPopup::Interactor() {
    return App::NewPiggyBankInteractor();
}

void NewPiggyBankPopup::ShowPopupAndOpenAnimation(int amount) {
    _openingAnimationAmount = amount;
    _shouldOnlyShowOpeningAnimation = true;
    Show();
}

void NewPiggyBankPopup::ShowFromHomeScreenCard() {
    SetLocation("HomeBanner");
    Show();
}

void NewPiggyBankPopup::OnLateEnable() {
    PopupView::OnLateEnable();
    if (std::exchange(_shouldOnlyShowOpeningAnimation, false)) {
        ShowOpenAnimation(_openingAnimationAmount);
        return;
    }
    NewPiggyBankInteractor& bank = Interactor();
    if (!bank.IsEnabled() || !bank.PastTutorialPhase() || !bank.HasPiggyBank) {
        Dismiss(false);
        return;
    }
    bank.BrokePiggyBank.Subscribe(this, &NewPiggyBankPopup::OnBroke);
    bank.StoredAmountChanged.Subscribe(this, [this](int, int) { OnChanged(); });
    bank.AmountExpirationChanged.Subscribe(this, [this](DateTime) { OnChanged(); });
    _openAnimationContainer->SetActive(false);
    _popupContainer->SetActive(true);
    if (const NewPiggyBankStoreItemData* data = bank.CurrentStoreData(); data && data->IapId()) {
        _priceLabel->SetText(App::Store().Iap().GetPrice(data->IapId()->DefaultId()));
    }
    UpdateUi(false);
    bank.OnShowPopup(_location);
}

void NewPiggyBankPopup::OnDisable() {
    EndAttempt();
    PopupView::OnDisable();
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.BrokePiggyBank.UnsubscribeAll(this);
    bank.StoredAmountChanged.UnsubscribeAll(this);
    bank.AmountExpirationChanged.UnsubscribeAll(this);
}

void NewPiggyBankPopup::OnUpdate() {
    if (!App::IsValid() || !_popupContainer->ActiveSelf()) return;
    NewPiggyBankInteractor& bank = Interactor();
    if (bank.IsLastChance() && !_lastUpdateWasLastChance) UpdateUi(false);
    const TimeSpan remaining = bank.AmountExpireDate() - core::TrustedClock::UtcNow();
    const bool counting = bank.IsFull() && remaining.TotalSeconds() > 0;
    _timeLeftLabel->SetText(counting ? ui::WidgetUtils::FormatTimeSpan(remaining) : std::string());
    _expiresContainer->SetActive(counting);
}

void NewPiggyBankPopup::OnChanged() {
    UpdateUi(false);
}

void NewPiggyBankPopup::UpdateUi(bool showSecondPopup) {
    NewPiggyBankInteractor& bank = Interactor();
    _noThanksContent->SetActive(showSecondPopup);
    _regularContent->SetActive(!showSecondPopup);
    _lastUpdateWasLastChance = bank.IsLastChance();
    const bool full = bank.IsFull();
    const bool canBreak = bank.CanBreak();
    std::string title;
    std::string description;
    if (!canBreak) {
        title = Localization::Get(bank.HasShownInitialPopup ? "PiggyBankYourPiggyTitle" : "PiggyBankNewPiggyTitle");
        description = Localization::Get("PiggyBankCollectDescription");
    } else if (!full) {
        title = Localization::Get("PiggyBankYourPiggyTitle");
        description = Localization::Get("PiggyBankCanOpenDescription");
    } else if (!bank.IsExpired()) {
        title = Localization::Get("PiggyBankFullTitle");
        description = Localization::Get("PiggyBankFullDescription");
    } else {
        title = ToUpper(Localization::Get("PiggyBankLastChance"));
        description = Localization::Get("PiggyBankLastChanceDescription");
    }
    _titleLabel->SetText(title);
    _descriptionLabel->SetText(description);
    _okButton->SetActive(!canBreak);
    _openButton->SetActive(canBreak);
    _closeButton->SetActive(canBreak && !_lastUpdateWasLastChance);
    _loseButton->SetActive(_lastUpdateWasLastChance);
    _gemCountLabel->SetText(std::to_string(store::UiHardCurrencyMultiplier::GetDisplayValue(bank.CurrentAmount())));
    if (NewPiggyBankConfig::Get().ShowPiggyBankCount) {
        const int left = bank.TotalTimesCanBeBroken() - bank.TimesBroken;
        _openNowLabel->SetText(left < 2 ? Localization::Get("PiggyBankOneLeft")
                                        : Localization::Format("PiggyBankLeftCount", left));
    } else {
        _openNowLabel->SetText(Localization::Format("PiggyBankMostPlayersOpen", MostPlayersOpenPercent));
    }
    _openNowLabel->GetSceneObject().SetActive(full);
}

void NewPiggyBankPopup::OnOpenPressed() {
    NewPiggyBankInteractor& bank = Interactor();
    NewPiggyBankStoreItemData* data = bank.CurrentStoreData();
    if (!data || _isWaiting) return;
    const int attempt = ++_attempt;
    _isWaiting = true;
    if (const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>()) {
        _loading = popups->Get<ui::LoadingPopupRevamped>();
        _loading->ShowLoading(false);
    }
    StartRoutine(WatchLoading(attempt));
    bank.OnOpenPressed("NewPiggyBankPopup");
    bank.Syncer().Sync(Guard(this, [this, attempt, item = Ref(data)](bool success) {
        // An answer after the watchdog has told the player that it failed, or after the popup closed, buys nothing.
        if (attempt != _attempt || !_isWaiting) return;
        EndAttempt();
        if (!success || !item) {
            ShowNoConnection();
            return;
        }
        App::Store().Iap().Buy(*item, 1, store::PurchaseProcessor::PiggyBank, "", "NewPiggyBankPopup",
                               [](store::IapBuyResult, const store::IapReward&) {});
    }));
}

Routine NewPiggyBankPopup::WatchLoading(int attempt) {
    co_await core::KarvexUtils::WaitForSecondsNoTimeScale(LoadingWatchdogSeconds);
    if (attempt != _attempt || !_isWaiting) co_return;
    EndAttempt();
    ShowNoConnection();
}

void NewPiggyBankPopup::EndAttempt() {
    if (!std::exchange(_isWaiting, false)) return;
    ++_attempt;
    if (const Ref<ui::LoadingPopupRevamped> loading = std::exchange(_loading, nullptr)) loading->Dismiss();
}

void NewPiggyBankPopup::ShowNoConnection() {
    const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>();
    if (!popups) return;
    const auto dialog = popups->GetPreloaded<menus::ButtonDialogPopup>();
    dialog->SetInfo(Localization::Get("ErrorConnectionTitle"), Localization::Get("ErrorMaintenanceContent"));
    dialog->Show();
}

void NewPiggyBankPopup::OnClosePressed() {
    NewPiggyBankInteractor& bank = Interactor();
    if (bank.IsFull() && bank.ShouldShowSecondPopup && !_noThanksContent->ActiveSelf()) {
        UpdateUi(true);
        bank.ShouldShowSecondPopup = false;
        return;
    }
    if (!CanDismiss()) return;
    Dismiss();
    bank.OnPopupClose(_location);
}

void NewPiggyBankPopup::OnLoseDiamondsPressed() {
    if (!CanDismiss()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.OnPopupClose(_location);
    Dismiss();
    bank.UseLastChance();
}

void NewPiggyBankPopup::OnBroke(int amount) {
    ShowOpenAnimation(amount);
}

void NewPiggyBankPopup::ShowOpenAnimation(int amount) {
    _openingAmount = amount;
    _openAnimationContainer->SetActive(true);
    _popupContainer->SetActive(false);
    _prizeLabel->SetText(fmt::format("+{} ", store::UiHardCurrencyMultiplier::GetDisplayValue(amount)) +
                         ToUpper(Localization::Get("HardCurrencyName")));
    _tapLabel->SetText(core::KarvexUtils::CapitalizeFirst(Localization::Get("NewCityTap")));
    _prizeContainer->SetActive(true);
}

void NewPiggyBankPopup::OnCloseOpenAnimationPressed() {
    Dismiss();
    _openAnimationContainer->SetActive(false);
    _popupContainer->SetActive(true);
    // The gems of this opening, not those of an earlier one.
    if (const Ref<home::TopBarView> topBar = FindObjectOfType<home::TopBarView>()) {
        topBar->PlayCurrenciesAnimations(_openingAmount, 0, 0, nullptr, 0);
    }
}

}  // namespace karvex::offers
