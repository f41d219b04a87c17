/*
 * Runs the currency part of the top bar: its buttons, the generic currency's counter, the arrow,
 * and the list of balances that the arrow stands for. The view turns button clicks into signals;
 * the controller answers them, and listens to the currency service to decide which elements and
 * rows show. Taps on a currency go on to a button behaviour, which opens the pack store or first
 * an explanation popup. The controller's flag for the open list steers both the toggle and the
 * refresh, and is cleared when the list reports its dismissal. View and service events reach the
 * controller between SubscribeToViewEvents and UnsubscribeToViewEvents.
 */
#include "game/home/topbar/top_bar_currency.h"

#include <algorithm>
#include <cmath>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_config.h"
#include "game/economy/currency/currency_service.h"
#include "game/menus/menu_music.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex::home {

KARVEX_COMPONENT(TopBarCurrencyView);

using economy::CurrenciesConstants;

namespace {

/// The arrow's turn in the screen's plane: pointing down while the list is closed, up while it is open. It flips over
/// about its own vertical axis, which leaves the turn read back the other way round.
constexpr float ArrowClosed = 270;
constexpr float ArrowOpen = 90;
constexpr float ArrowFlipSeconds = 0.5F;
// Used when the balance of the generic currency on show changes. A newly selected currency is set
// outright instead, as counting from another currency's number would mean nothing.
constexpr float GenericCountSeconds = 3;

// Brings an angle into the range from 0 to 360. fmod keeps the sign of its first argument, so a
// negative turn needs the added 360: 450 becomes 90, while -90 stays -90 after fmod and then
// becomes 270. Without that step an arrow read back as -90 would not match 270 in FlipArrow.
float NormalizedDegrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0F);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

void MenuTopBarCurrencyButtonBehaviour::OnSoftCurrencyClick(ui::ScreenViewPresenter& viewPresenter,
                                                            store::SoftCurrencyExplanationPopUp& explanationPopup) {
    // Both are kept because the popup's ShopClick hands over neither, and its handler needs the
    // popup to unsubscribe and the presenter to open the store.
    _viewPresenter = &viewPresenter;
    _explanationPopup = &explanationPopup;
    // A game without the pack store has no shop for the popup's button to open.
    explanationPopup.SetShopShown(app::Screens().Has(menus::MenusScreen::PacksStore));
    explanationPopup.Show();
    // At most one subscription, however often the popup is shown.
    explanationPopup.ShopClick.Unsubscribe(this,
                                           &MenuTopBarCurrencyButtonBehaviour::OnSoftCurrencyExplanationShopClick);
    explanationPopup.ShopClick.Subscribe(this, &MenuTopBarCurrencyButtonBehaviour::OnSoftCurrencyExplanationShopClick);
}

// Lets go of the popup before opening the store, so one showing leads to one opening at most; the
// next tap on the soft currency subscribes afresh. Each pointer is tested by itself, so a missing
// popup does not keep the store from opening.
void MenuTopBarCurrencyButtonBehaviour::OnSoftCurrencyExplanationShopClick() {
    if (_explanationPopup)
        _explanationPopup->ShopClick.Unsubscribe(
            this, &MenuTopBarCurrencyButtonBehaviour::OnSoftCurrencyExplanationShopClick);
    if (_viewPresenter)
        PresentPackStore(*_viewPresenter, store::Category::SoftCurrency, false);  // the popup reported it
}

void MenuTopBarCurrencyButtonBehaviour::OnHardCurrencyClick(ui::ScreenViewPresenter& viewPresenter) {
    PresentPackStore(viewPresenter, store::Category::HardCurrency);
}

void MenuTopBarCurrencyButtonBehaviour::OnPvpCurrencyClick(ui::ScreenViewPresenter& viewPresenter) {
    PresentPackStore(viewPresenter, store::Category::PvP);
}

// The test for the store's screen comes before the count, so a tap that opens nothing is not
// reported as an opening.
void MenuTopBarCurrencyButtonBehaviour::PresentPackStore(ui::ScreenViewPresenter& viewPresenter,
                                                         store::Category packstoreCategory, bool reportOpened) {
    // A game without the pack store has nothing for the currency to open.
    if (!app::Screens().Has(menus::MenusScreen::PacksStore)) return;
    // The currency buttons carry no store-opening analytics of their own, so the opening is counted here; the
    // explanation popup's shop button counts its own.
    if (reportOpened) analytics::PackStoreOpened(analytics::StoreOpenOption::PlusSignButton);
    // The store's own opener presents the screen and, on a pack store's controller, selects the category.
    store::PresentPackStore(viewPresenter, packstoreCategory);
}

// All the fields are required, and the view's methods use them without testing for null. A field
// made optional here would need such a test wherever it is used.
void TopBarCurrencyView::Describe(Fields& fields) {
    fields.Required("pvpCurrencyButton", _pvpCurrencyButton);
    fields.Required("softCurrencyButton", _softCurrencyButton);
    fields.Required("hardCurrencyButton", _hardCurrencyButton);
    fields.Required("genericCurrencyButton", _genericCurrencyButton);
    fields.Required("genericCurrencyButtonIcon", _genericCurrencyButtonIcon);
    fields.Required("pvpCurrencyElement", _pvpCurrencyElement);
    fields.Required("softCurrencyElement", _softCurrencyElement);
    fields.Required("genericCurrencyElement", _genericCurrencyElement);
    fields.Required("genericCurrencyAnimatedValue", _genericCurrencyAnimatedValue);
    fields.Required("currenciesBalanceArrow", _currenciesBalanceArrow);
    fields.Required("currenciesBalanceButton", _currenciesBalanceButton);
}

// Clicks are passed on as the view's own signals, so the view knows nothing of stores or popups.
// The generic currency starts hidden and shows once the controller hears that one was selected.
void TopBarCurrencyView::OnCreate() {
    _pvpCurrencyButton->Clicked.Subscribe(this, [this] { OnPvpCurrencyClick(); });
    _softCurrencyButton->Clicked.Subscribe(this, [this] { OnSoftCurrencyClick(); });
    _hardCurrencyButton->Clicked.Subscribe(this, [this] { OnHardCurrencyClick(); });
    _genericCurrencyButton->Clicked.Subscribe(this, [this] { OnGenericCurrencyClick(); });
    _currenciesBalanceButton->Clicked.Subscribe(this, [this] { OnCurrenciesBalanceClick(); });
    // The icon is the font's right-pointing chevron: turned this far it points down, the closed place the flips read.
    _currenciesBalanceArrow->SetLocalEulerAngles({0, 0, ArrowClosed});
    HideGenericCurrency();
}

// Tells the controller to drop its subscriptions while the view's signals still exist.
void TopBarCurrencyView::OnDestroy() {
    OnTopBarCurrencyViewDestroyed();
}

void TopBarCurrencyView::HideGenericCurrency() {
    _genericCurrencyElement->SetActive(false);
}

void TopBarCurrencyView::ToggleSoftCurrency(bool showSoftCurrency) {
    _softCurrencyElement->SetActive(showSoftCurrency);
}

void TopBarCurrencyView::TogglePvpCurrency(bool showPvpCurrency) {
    _pvpCurrencyElement->SetActive(showPvpCurrency);
}

// The icon is set before the element is made active, so a failure there leaves a hidden element
// hidden. A standard exception is logged and goes no further, which lets OnCurrencySelected carry
// on to the balance button.
void TopBarCurrencyView::ShowGenericCurrency(const Sprite& currencyIconSprite, int currencyValue) {
    try {
        _genericCurrencyButtonIcon->SetSprite(currencyIconSprite);
        _genericCurrencyElement->SetActive(true);
        _genericCurrencyAnimatedValue->SetNonAnimatedValue(currencyValue);
    } catch (const std::exception& error) {
        Log::Error("Error " + std::string(error.what()) + " while trying to show generic currency");
    }
}

void TopBarCurrencyView::UpdateGenericCurrencyValue(int value) {
    _genericCurrencyAnimatedValue->SetValue(value, GenericCountSeconds);
}

void TopBarCurrencyView::SetBalancePopupButton(bool active) {
    _currenciesBalanceButton->GetSceneObject().SetActive(active);
}

// The argument is the angle the arrow leaves, not the one it reaches: showing the list flips from
// closed to open, and hiding it does the reverse.
void TopBarCurrencyView::SetBalancePopupArrowShow() {
    FlipArrow(ArrowClosed);
}

void TopBarCurrencyView::SetBalancePopupArrowHide() {
    FlipArrow(ArrowOpen);
}

void TopBarCurrencyView::FlipArrow(float fromAngle) {
    // A flip under way ends first, so that however fast the list opens and closes the arrow ends where the list is.
    _currencyBalanceArrowTween.Complete();
    // From closed, 270 + 180 = 450 wraps to 90, the open place; from open, 90 + 180 gives 270, the
    // closed one.
    const float toAngle = NormalizedDegrees(fromAngle + 180);
    // An arrow already at its goal stays put. The turn below is relative, so without this test a
    // second request to open would flip the arrow back to closed. The tolerance allows for
    // rounding in the angle read back: 89.95 counts as 90.
    if (std::abs(NormalizedDegrees(_currenciesBalanceArrow->LocalEulerAngles().z) - toAngle) < 0.1F) return;
    _currencyBalanceArrowTween =
        tween::LocalRotateBy(*_currenciesBalanceArrow, {0, 180, 0}, ArrowFlipSeconds).SetRealTime();
}

// Needs a running application, since the currency service is taken from it here and used later
// without another lookup. Only the clicks of the balance list are wired at this point; the view's
// signals wait for SubscribeToViewEvents.
TopBarCurrencyViewController::TopBarCurrencyViewController(const ui::ScreenViewControllerInput& input,
                                                           Ref<TopBarCurrencyView> topBarCurrencyView,
                                                           Ref<CurrencyBalanceView> currencyBalanceView,
                                                           ITopBarCurrencyButtonBehaviour& currencyButtonBehaviour)
    : _screenViewPresenter(input.ViewPresenter),
      _softCurrencyExplanationPopup(Guard(
          input.PopupRepository(),
          [popups = input.PopupRepository()] { return popups->GetPreloaded<store::SoftCurrencyExplanationPopUp>(); })),
      _topBarCurrencyView(std::move(topBarCurrencyView)),
      _currencyButtonBehaviour(currencyButtonBehaviour),
      _currencyService(App::ServicesProvider().GetCurrencyService()) {
    // The list's entries are keyed by currency name and share their handlers with the bar's
    // buttons, so a tap does the same in either place.
    home::CurrencyBalanceViewController::Actions clicks{
        {CurrenciesConstants::SoftCurrencyCoinName, Guard(this, &TopBarCurrencyViewController::OnSoftCurrencyClick)},
        {CurrenciesConstants::PvpCurrencyCoinName, Guard(this, &TopBarCurrencyViewController::OnPvpCurrencyClick)},
        {CurrenciesConstants::HardCurrencyCoinName, Guard(this, &TopBarCurrencyViewController::OnHardCurrencyClick)},
    };
    _currencyBalanceViewController = std::make_unique<home::CurrencyBalanceViewController>(
        std::move(currencyBalanceView), _currencyBundleProvider, _currencyService, std::move(clicks));
}

// Only connects handlers: it applies no current selection or balance to the view itself.
void TopBarCurrencyViewController::SubscribeToViewEvents() {
    // The view's destruction and the bar's dismissal both let go: each handler is held once while presented.
    if (std::exchange(_isSubscribed, true)) return;
    TopBarCurrencyView& view = *_topBarCurrencyView;
    view.OnSoftCurrencyClick.Subscribe(this, &TopBarCurrencyViewController::OnSoftCurrencyClick);
    view.OnHardCurrencyClick.Subscribe(this, &TopBarCurrencyViewController::OnHardCurrencyClick);
    view.OnPvpCurrencyClick.Subscribe(this, &TopBarCurrencyViewController::OnPvpCurrencyClick);
    // The generic currency's button and the arrow's button both open and close the list.
    view.OnGenericCurrencyClick.Subscribe(this, &TopBarCurrencyViewController::ToggleCurrenciesBalance);
    view.OnCurrenciesBalanceClick.Subscribe(this, &TopBarCurrencyViewController::ToggleCurrenciesBalance);
    view.OnTopBarCurrencyViewDestroyed.Subscribe(this, &TopBarCurrencyViewController::UnsubscribeToViewEvents);
    _currencyService.OnCurrencySelected.Subscribe(this, &TopBarCurrencyViewController::OnCurrencySelected);
    _currencyService.OnPlayerCurrenciesUpdated.Subscribe(this,
                                                         &TopBarCurrencyViewController::OnPlayerCurrenciesUpdated);
    // However the list comes to report its dismissal, the arrow and the flag follow from this one
    // signal.
    _currencyBalanceViewController->OnDismiss.Subscribe(this,
                                                        &TopBarCurrencyViewController::HideCurrenciesBalanceArrow);
}

// Clearing the flag first makes a second call return at once, as when the view is destroyed and
// the bar is dismissed afterwards. The view is tested because it may be gone by then. A signal
// added to SubscribeToViewEvents needs its counterpart here.
void TopBarCurrencyViewController::UnsubscribeToViewEvents() {
    if (!std::exchange(_isSubscribed, false)) return;
    if (TopBarCurrencyView* view = _topBarCurrencyView) {
        view->OnSoftCurrencyClick.UnsubscribeAll(this);
        view->OnHardCurrencyClick.UnsubscribeAll(this);
        view->OnPvpCurrencyClick.UnsubscribeAll(this);
        view->OnGenericCurrencyClick.UnsubscribeAll(this);
        view->OnCurrenciesBalanceClick.UnsubscribeAll(this);
        view->OnTopBarCurrencyViewDestroyed.UnsubscribeAll(this);
    }
    // The currency service goes with the application, which may have gone before the bar.
    if (App::IsValid()) {
        _currencyService.OnCurrencySelected.UnsubscribeAll(this);
        _currencyService.OnPlayerCurrenciesUpdated.UnsubscribeAll(this);
    }
    _currencyBalanceViewController->OnDismiss.UnsubscribeAll(this);
}

// The hard currency has no switch here, so its button is unaffected by which currencies are
// relevant.
void TopBarCurrencyViewController::ToggleCurrencies() {
    const auto& shown = _currencyService.RelevantCurrencies();
    const auto has = [&shown](const char* name) { return std::ranges::find(shown, name) != shown.end(); };
    _topBarCurrencyView->ToggleSoftCurrency(has(CurrenciesConstants::SoftCurrencyCoinName));
    _topBarCurrencyView->TogglePvpCurrency(has(CurrenciesConstants::PvpCurrencyCoinName));
}

// Runs on each selection. Choosing a currency that is not generic hides the generic element, so
// the one selected before does not linger.
void TopBarCurrencyViewController::OnCurrencySelected(bool isAGenericCurrency, const std::string& currencyName,
                                                      int value) {
    ToggleCurrencies();
    if (isAGenericCurrency) {
        _topBarCurrencyView->ShowGenericCurrency(_currencyBundleProvider.GetIconSprite(currencyName), value);
    } else {
        _topBarCurrencyView->HideGenericCurrency();
    }
    // The button is offered only when the list would have at least one row.
    _topBarCurrencyView->SetBalancePopupButton(!GetCurrenciesToShow().empty());
}

// Starts from the list's default rows and adds the player's other currencies, leaving out those
// with nothing in them and those already relevant to the bar. With a relevant currency at 300,
// another at 0 and a third at 25, only the third adds a row.
std::vector<CurrencyBalanceElementView::SetupInfo> TopBarCurrencyViewController::GetCurrenciesToShow() const {
    std::vector<CurrencyBalanceElementView::SetupInfo> rows = _currencyBalanceViewController->GetDefaultCurrencies();
    const auto& shown = _currencyService.RelevantCurrencies();
    for (const auto& [name, currency] : _currencyService.PlayerCurrencies()) {
        if (currency.value == 0 || std::ranges::find(shown, name) != shown.end()) continue;
        rows.push_back({name, core::FormattedString(currency.value), _currencyBundleProvider.GetIconSprite(name)});
    }
    return rows;
}

void TopBarCurrencyViewController::OnPlayerCurrenciesUpdated(const std::string& currencyName, int value) {
    // A blank name is ruled out first, since it could otherwise equal a current name that is blank
    // too and put an unrelated value in the counter.
    if (!Trim(currencyName).empty() && currencyName == _currencyService.GetCurrentCurrencyName())
        _topBarCurrencyView->UpdateGenericCurrencyValue(value);
    const auto rows = GetCurrenciesToShow();
    if (rows.empty()) {
        _topBarCurrencyView->SetBalancePopupButton(false);
        return;
    }
    _topBarCurrencyView->SetBalancePopupButton(true);
    // An open list is shown again with fresh rows; a closed one is left closed, as a changed
    // balance should not open it. The arrow call changes nothing when the arrow already points up,
    // because FlipArrow finds it at 90.
    if (_currencyBalancePopupActive) {
        SetCurrenciesBalanceArrow(true);
        _currencyBalanceViewController->Show(rows);
    }
}

void TopBarCurrencyViewController::SetCurrenciesBalanceArrow(bool active) {
    if (active) {
        _topBarCurrencyView->SetBalancePopupArrowShow();
    } else {
        _topBarCurrencyView->SetBalancePopupArrowHide();
    }
    _currencyBalancePopupActive = active;
}

// Answers the list's dismissal, so it must not call Dismiss itself. With the arrow already closed
// the flip is skipped: 90 + 180 is the 270 it stands at.
void TopBarCurrencyViewController::HideCurrenciesBalanceArrow() {
    _topBarCurrencyView->SetBalancePopupArrowHide();
    _currencyBalancePopupActive = false;
}

void TopBarCurrencyViewController::ToggleCurrenciesBalance() {
    App::MenuMusic().PlayButtonPressClip();
    if (_currencyBalancePopupActive) {
        // The flag is not cleared here but in HideCurrenciesBalanceArrow, through the list's
        // OnDismiss. Without that subscription the flag would stay set, and later taps would go on
        // dismissing instead of opening.
        _currencyBalanceViewController->Dismiss();
        return;
    }
    // A first tap turns the arrow from 270 to 90 and sets the flag; the next finds the flag set
    // and takes the branch above.
    SetCurrenciesBalanceArrow(true);
    _currencyBalanceViewController->Show(GetCurrenciesToShow());
}

// Unlike the other two currencies, this one leaves the balance list as it is, since it brings up a
// popup rather than going straight to the store.
void TopBarCurrencyViewController::OnSoftCurrencyClick() {
    App::MenuMusic().PlayButtonPressClip();
    // In a scene that has preloaded no explanation popup there is none to show, and the tap only sounds.
    if (const Ref<store::SoftCurrencyExplanationPopUp> popup = _softCurrencyExplanationPopup.Value())
        _currencyButtonBehaviour.OnSoftCurrencyClick(*_screenViewPresenter, *popup);
}

void TopBarCurrencyViewController::OnHardCurrencyClick() {
    App::MenuMusic().PlayButtonPressClip();
    // The list is dismissed before the store is opened, whether the tap came from the bar or from
    // the list itself.
    _currencyBalanceViewController->Dismiss();
    _currencyButtonBehaviour.OnHardCurrencyClick(*_screenViewPresenter);
}

void TopBarCurrencyViewController::OnPvpCurrencyClick() {
    App::MenuMusic().PlayButtonPressClip();
    _currencyBalanceViewController->Dismiss();
    _currencyButtonBehaviour.OnPvpCurrencyClick(*_screenViewPresenter);
}

}  // namespace karvex::home
