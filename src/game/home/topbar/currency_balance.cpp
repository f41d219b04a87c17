/*
 * Builds a list of balance rows from a template and turns a click on a row into an action looked
 * up by currency name. The controller fills the view and then shows it. A click travels from the
 * row's button to the row's signal, to the list's signal with the name attached, and to the
 * controller, which closes the list before it runs the action. The controller listens to the view
 * between Show and Dismiss, and a flag keeps those subscriptions single.
 */
#include "game/home/topbar/currency_balance.h"

#include <algorithm>

#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_config.h"
#include "game/economy/currency/currency_service.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"

namespace karvex::home {

KARVEX_COMPONENT(CurrencyBalanceElementView);
KARVEX_COMPONENT(CurrencyBalanceView);

using economy::CurrenciesConstants;

void CurrencyBalanceElementView::Describe(Fields& fields) {
    fields.Required("currencyName", _currencyName);
    fields.Required("valueText", _valueText);
    fields.Required("currencyIcon", _currencyIcon);
    fields.Required("button", _button);
}

void CurrencyBalanceElementView::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { OnClick(); });
}

void CurrencyBalanceElementView::Setup(const SetupInfo& setupInfo) {
    // The currency's own identifier, as the server names it, not a text of the game's.
    _currencyName->SetText(setupInfo.currencyName);
    _valueText->SetText(setupInfo.value);
    _currencyIcon->SetSprite(setupInfo.sprite);
}

void CurrencyBalanceView::Describe(Fields& fields) {
    fields.Required("backgroundOverlay", _backgroundOverlay);
    fields.Required("balanceRoot", _balanceRoot);
    fields.Required("currencyBalanceElementViewTemplate", _currencyBalanceElementViewTemplate);
    fields.Required("closeButton", _closeButton);
}

void CurrencyBalanceView::OnCreate() {
    _closeButton->Clicked.Subscribe(this, [this] { OnCloseButtonClick(); });
}

void CurrencyBalanceView::Setup(const SetupInfo& setupInfo) {
    const Transform* row = &_currencyBalanceElementViewTemplate->GetTransform();
    for (const Ref<Transform>& child : _balanceRoot->Children()) {
        // The template may be kept among the rows; it stays.
        if (child.Get() == row) continue;
        // Gone from the layout at once, not at the end of the frame.
        child->GetSceneObject().SetActive(false);
        karvex::Destroy(child->GetSceneObject());
    }
    for (const auto& info : setupInfo.setupInfoList) {
        const Ref<CurrencyBalanceElementView> row = Instantiate(_currencyBalanceElementViewTemplate, *_balanceRoot);
        // The template is kept inactive in the window, out of the list's way; its copies are the rows shown.
        row->GetSceneObject().SetActive(true);
        row->Setup(info);
        // The name is captured by value, because the click comes long after the caller's list of
        // rows may be gone.
        row->OnClick.Subscribe(this, [this, name = info.currencyName] { OnCurrencyClick(name); });
    }
}

void CurrencyBalanceView::Show() {
    GetSceneObject().SetActive(true);
    _backgroundOverlay->SetActive(true);
}

void CurrencyBalanceView::Dismiss() {
    GetSceneObject().SetActive(false);
    _backgroundOverlay->SetActive(false);
}

// Also false while a parent object is inactive, even though Show was the last call made here.
bool CurrencyBalanceView::IsOpen() const {
    return GetSceneObject().ActiveInHierarchy() && Enabled();
}

// The provider and the service are kept by reference, so both must outlive the controller.
CurrencyBalanceViewController::CurrencyBalanceViewController(Ref<CurrencyBalanceView> currencyBalanceView,
                                                             economy::CurrencyBundleProvider& currencyBundleProvider,
                                                             economy::CurrencyService& currencyService,
                                                             Actions currenciesOnClickedAction)
    : _currencyBalanceView(std::move(currencyBalanceView)),
      _currencyBundleProvider(currencyBundleProvider),
      _currencyService(currencyService),
      _currenciesOnClickedAction(std::move(currenciesOnClickedAction)) {}

void CurrencyBalanceViewController::Show(const std::vector<CurrencyBalanceElementView::SetupInfo>& currenciesToShow) {
    // The exchange sets the flag and yields its old value: a second Show without a Dismiss between
    // refills the rows but does not subscribe again.
    if (!std::exchange(_isSubscribed, true)) {
        _currencyBalanceView->OnCurrencyClick.Subscribe(this, &CurrencyBalanceViewController::OnCurrencyClick);
        _currencyBalanceView->OnCloseButtonClick.Subscribe(this, &CurrencyBalanceViewController::Dismiss);
    }
    _currencyBalanceView->Setup({currenciesToShow});
    _currencyBalanceView->Show();
}

// May be called when the list is not open: the handlers are then left alone, but the view is
// hidden again and OnDismiss is still raised.
void CurrencyBalanceViewController::Dismiss() {
    if (std::exchange(_isSubscribed, false)) {
        _currencyBalanceView->OnCurrencyClick.Unsubscribe(this, &CurrencyBalanceViewController::OnCurrencyClick);
        _currencyBalanceView->OnCloseButtonClick.Unsubscribe(this, &CurrencyBalanceViewController::Dismiss);
    }
    _currencyBalanceView->Dismiss();
    OnDismiss();
}

// The order is fixed: PvP, hard, soft. If the service's relevant currencies hold the hard and soft
// names, the result is the PvP row alone; if they hold all three, it is empty.
std::vector<CurrencyBalanceElementView::SetupInfo> CurrencyBalanceViewController::GetDefaultCurrencies() const {
    const auto& shown = _currencyService.RelevantCurrencies();
    const auto isShown = [&shown](const char* name) { return std::ranges::find(shown, name) != shown.end(); };
    profile::Profile& user = App::User();
    std::vector<CurrencyBalanceElementView::SetupInfo> rows;
    // One name serves as the row's text, the key of its icon and the key by which a click finds
    // its action, so it must match the keys of the action map.
    const auto add = [this, &rows](const char* name, std::int64_t value) {
        rows.push_back({name, core::FormattedString(value), _currencyBundleProvider.GetIconSprite(name)});
    };
    if (!isShown(CurrenciesConstants::PvpCurrencyCoinName))
        add(CurrenciesConstants::PvpCurrencyCoinName, user.PVPCurrency());
    // Hard currency alone passes through the display multiplier, so its row can differ from the
    // amount in the profile.
    if (!isShown(CurrenciesConstants::HardCurrencyCoinName))
        add(CurrenciesConstants::HardCurrencyCoinName,
            App::UiHardCurrencyMultiplier().GetDisplayValue(user.HardCurrency()));
    if (!isShown(CurrenciesConstants::SoftCurrencyCoinName))
        add(CurrenciesConstants::SoftCurrencyCoinName, user.SoftCurrency());
    return rows;
}

// A name without an entry leaves the list open; a name with an empty function closes it and does
// nothing more.
void CurrencyBalanceViewController::OnCurrencyClick(const std::string& currencyName) {
    const auto found = _currenciesOnClickedAction.find(currencyName);
    if (found == _currenciesOnClickedAction.end()) return;
    // Copied, so that the call below needs nothing of the controller once Dismiss has raised
    // OnDismiss to its listeners.
    const auto action = found->second;
    Dismiss();
    if (action) action();
}

}  // namespace karvex::home
