#include "game/store/chooser/choose_currency.h"
#include "game/store/legacy/packs_store.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/campaign/popups/no_boss_dialog_popup.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/packstore/screens/pack_store_screen.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::store {

KARVEX_COMPONENT(ChooseCurrencyView);
KARVEX_COMPONENT(CurrencyChooserScreen);
KARVEX_COMPONENT(CurrencyChooserSelectorEnabler);
KARVEX_COMPONENT(ExtraCurrencyCardAbTest);

// The view

void ChooseCurrencyView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("subscriptionButton", _subscriptionButton);
    fields("softCurrencyButton", _softCurrencyButton);
    fields("hardCurrencyButton", _hardCurrencyButton);
    fields("pvpCurrencyButton", _pvpCurrencyButton);
    fields("packagesButton", _packagesButton);
    fields.Required("premiumPlusButton", _premiumPlusButton);
}

void ChooseCurrencyView::Init(std::function<void(Category)> onPacksCategoryButtonPressed,
                              std::function<void()> premiumPlusClicked) {
    _packsCategoryButtonPressed = std::move(onPacksCategoryButtonPressed);
    _premiumPlusClicked = premiumPlusClicked ? std::move(premiumPlusClicked) : [] {};
}

std::function<void()> ChooseCurrencyView::CreateCategoryButtonDelegate(Category category) {
    return Guard(this, [this, category] {
        if (_packsCategoryButtonPressed) _packsCategoryButtonPressed(category);
    });
}

void ChooseCurrencyView::OnCreate() {
    WindowView::OnCreate();
    const std::pair<const Ref<Button>*, Category> categories[] = {{&_subscriptionButton, Category::Subscription},
                                                                  {&_softCurrencyButton, Category::SoftCurrency},
                                                                  {&_hardCurrencyButton, Category::HardCurrency},
                                                                  {&_pvpCurrencyButton, Category::PvP},
                                                                  {&_packagesButton, Category::Packages}};
    // A layout may leave out a button (the chooser without the subscription has none for it); there is nothing to wire.
    for (const auto& [button, category] : categories) {
        if (*button) (*button)->Clicked.Subscribe(this, CreateCategoryButtonDelegate(category));
    }
    _premiumPlusButton->Clicked.Subscribe(this, [this] { _premiumPlusClicked(); });
}

// Its layouts and cards

void CurrencyChooserScreen::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_noSubscriptionChooser", _noSubscriptionChooser);
    fields.Required("_subscriptionChooser", _subscriptionChooser);
}

void CurrencyChooserScreen::OnCreate() {
    _showSubscription = App::SinglePlayerSubscriptionInteractor().IsEnabled();
}

void CurrencyChooserScreen::OnEnable() {
    _subscriptionChooser->SetActive(_showSubscription);
    if (_noSubscriptionChooser) _noSubscriptionChooser->SetActive(!_showSubscription);
}

void CurrencyChooserSelectorEnabler::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_grid", _grid);
    fields.Required("_scrollView", _scrollView);
    fields("_cardPackagesList", _cardPackagesList);
}

void CurrencyChooserSelectorEnabler::OnEnable() {
    for (const Ref<PacksCategory>& card : _cardPackagesList) {
        bool shown = false;
        switch (card->Category()) {
            case Category::Packages:
            case Category::SoftCurrency:
            case Category::HardCurrency: shown = true; break;
            case Category::Subscription: {
                const auto& single = App::SinglePlayerSubscriptionInteractor();
                shown = single.IsSubscriber() ? App::MultiplayerSubscriptionInteractor().CanSubscribe()
                                              : single.CanSubscribe();
                break;
            }
            case Category::PvP: shown = App::BattleTokensInteractor().ShouldShow(); break;
            default: throw OutOfRangeError("The chooser has no card of the category " + EnumName(card->Category()));
        }
        card->GetSceneObject().SetActive(shown);
    }
    StartRoutine(DelayedReposition());
}

// The chooser's cards sit in a scrolling row rather than a grid, so its template names none.
Routine CurrencyChooserSelectorEnabler::DelayedReposition() {
    if (_grid) _grid->Reposition();
    co_await NextFrame();
    _scrollView->ResetPosition();
}

// The extra gem card

void ExtraCurrencyCardAbTest::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_extraHardCurrency", _extraHardCurrency);
}

void ExtraCurrencyCardAbTest::OnCreate() {
    _grid = GetComponent<Grid>();
    UpdateVisibility();
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &ExtraCurrencyCardAbTest::UpdateVisibility);
}

void ExtraCurrencyCardAbTest::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void ExtraCurrencyCardAbTest::UpdateVisibility() {
    // A configuration change may come while the game shuts down, when there is no vault left to ask.
    if (_extraHardCurrency && App::IsValid()) {
        const offers::DezivesVaultInteractor& vault = App::DezivesVaultInteractor();
        _extraHardCurrency->SetActive(vault.HasExtraIap() && vault.IsEnabled());
    }
    if (_grid) _grid->Reposition();
}

// The screen

ChooseCurrencyScreenViewController::ChooseCurrencyScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::ChooseCurrency, input), _view(AddWindow<ChooseCurrencyView>()) {
    AddWindowView(ScreenBackgroundWindow());
    AddTopBar(App::CurrentGameMode());
    // The popup gets the factory's preloaded no-boss dialog for its auto-renewal explanation. It has no buy-thanks
    // popup to be given: a subscription's thanks come from the buy flow, outside the popup.
    _multiplayerSubscriptionPopup =
        input.PopupRepository()->GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>();
    if (_multiplayerSubscriptionPopup) {
        _multiplayerSubscriptionPopup->SetAutoRenewalDialog(
            input.PopupRepository()->GetPreloaded<campaign::NoBossDialogPopup>());
    }
}

void ChooseCurrencyScreenViewController::OnPresent() {
    // Wired at each showing rather than once when made: the window is shared, and its buttons must reach the
    // controller that shows it now, also when going back shows an earlier one again.
    _view->Init(Guard(this, [this](Category category) { OnCategoryPressed(category); }),
                Guard(this, [this] { OnPremiumPlusClicked(); }));
    MenuScreenViewController::OnPresent();
}

void ChooseCurrencyScreenViewController::OnCategoryPressed(Category category) {
    const std::shared_ptr<ui::ScreenViewController> store =
        Input().ViewPresenter->PresentScreenViewController(menus::MenusScreen::PacksStore);
    if (auto* packStore = dynamic_cast<IPackStoreScreenViewController*>(store.get()))
        packStore->SelectSubCategory(category);
}

// The repository answers none for a popup it has not preloaded; the button then does nothing.
void ChooseCurrencyScreenViewController::OnPremiumPlusClicked() {
    if (_multiplayerSubscriptionPopup) _multiplayerSubscriptionPopup->Show();
}

}  // namespace karvex::store
