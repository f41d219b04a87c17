#include "game/offers/piggybank/new_piggy_bank_mini_card.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_popup.h"
#include "game/store/multipliers.h"

namespace karvex::offers {

KARVEX_COMPONENT(NewPiggyBankMiniCard);

void NewPiggyBankMiniCard::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("uiContainer", _uiContainer);
    fields.Required("gemCountLabel", _gemCount);
    fields.Required("fill", _fill);
    fields.Required("fullTag", _fullTag);
    fields.Required("lostGemsLabel", _rejected);
    fields("location", _location);
    fields("triggerAnimationOnShow", _triggerAnimationOnShow);
    fields.Method("OnClick", &NewPiggyBankMiniCard::OnClick);
}

bool NewPiggyBankMiniCard::ShouldShowMiniCardUi() const {
    if (!App::IsValid()) return false;
    const NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    if (!bank.IsEnabled() || !bank.PastTutorialPhase() || !bank.HasPiggyBank) return false;
    return !level::LevelController::Instance() || bank.ShouldShowOnLevel();
}

void NewPiggyBankMiniCard::SetupMiniCard(float height, bool) {
    Vector2 position = _uiContainer->AnchoredPosition();
    position.y = height;
    _uiContainer->SetAnchoredPosition(position);
}

void NewPiggyBankMiniCard::UpdateVisibility() {
    const bool active = GetSceneObject().ActiveInHierarchy();
    if (active && !ShouldShowMiniCardUi()) {
        Dismiss(true);
    } else if (!active && ShouldShowMiniCardUi()) {
        Show();
    }
}

int NewPiggyBankMiniCard::GetMiniCardHeight() const {
    return static_cast<int>(_uiContainer->Size().y);
}

void NewPiggyBankMiniCard::OnCreate() {
    WindowView::OnCreate();
    _gemCount->StringFormat("{0}");
}

void NewPiggyBankMiniCard::OnLateEnable() {
    WindowView::OnLateEnable();
    if (!ShouldShowMiniCardUi()) {
        Dismiss(false);
        return;
    }
    NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.StoredAmountChanged.Subscribe(this, &NewPiggyBankMiniCard::OnStoredAmountChanged);
    bank.DepositAlreadyFull.Subscribe(this, &NewPiggyBankMiniCard::OnDepositAlreadyFull);
    bank.BrokePiggyBank.Subscribe(this, [this](int) {
        UpdateVisibility();
        VisibilityChange();
    });
    _rejected->GetSceneObject().SetActive(false);
    _shownAmount = -1;
    if (_triggerAnimationOnShow) {
        // The win has been paid in by now: its reward is counted in, or was turned away by a bank already full.
        if (!bank.IsFull() || !bank.HasShownFullPopup) {
            _shownAmount = std::max(0, bank.CurrentAmount() - bank.IncreaseAmount());
            _gemCount->SetNonAnimatedValue(store::UiHardCurrencyMultiplier::GetDisplayValue(_shownAmount));
            Refresh(true);
        } else {
            Refresh(false);
            OnDepositAlreadyFull(bank.IncreaseAmount());
        }
        return;
    }
    Refresh(false);
}

void NewPiggyBankMiniCard::OnDisable() {
    WindowView::OnDisable();
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.StoredAmountChanged.UnsubscribeAll(this);
    bank.DepositAlreadyFull.UnsubscribeAll(this);
    bank.BrokePiggyBank.UnsubscribeAll(this);
}

void NewPiggyBankMiniCard::Refresh(bool animate) {
    const NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    const std::int64_t shown = store::UiHardCurrencyMultiplier::GetDisplayValue(bank.CurrentAmount());
    if (animate) {
        _gemCount->SetValue(shown, _countSeconds);
    } else {
        _gemCount->SetNonAnimatedValue(shown);
    }
    _fill->SetValue(bank.FillRatio());
    _fullTag->SetActive(bank.IsFull());
}

void NewPiggyBankMiniCard::OnStoredAmountChanged(int, int) {
    Refresh(true);
}

void NewPiggyBankMiniCard::OnDepositAlreadyFull(int lostAmount) {
    _rejected->SetText(fmt::format("-{}", store::UiHardCurrencyMultiplier::GetDisplayValue(lostAmount)));
    _rejected->GetSceneObject().SetActive(true);
}

void NewPiggyBankMiniCard::OnClick() {
    App::NewPiggyBankInteractor().OnMiniCardClicked(_location);
    const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
    if (!popups) return;
    const auto popup = popups->Get<NewPiggyBankPopup>();
    popup->SetLocation(_location);
    popup->Show();
}

}  // namespace karvex::offers
