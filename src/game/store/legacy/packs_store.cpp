/*
 * Drives a store window whose bottom-bar toggles choose which category window is on show. A
 * toggle's change travels from PacksCategory::OnValueChanged through ToggleValueChanged to
 * SetSelectedCategory, which keeps the choice in _selectedCategory and has UpdateUI show the
 * matching window, lay out the grids listed for it and bring the toggles back in line. Cards whose
 * enabled state changes only raise a flag, which OnUpdate turns into one layout pass.
 */
#include "game/store/legacy/packs_store.h"

#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/special/special_offer_store_card.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::store {

KARVEX_COMPONENT(PacksCategory);
KARVEX_COMPONENT(PacksStore);

void PacksCategory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_category", _category);
}

void PacksCategory::OnCreate() {
    if (const Ref<Toggle> toggle = GetComponent<Toggle>()) {
        toggle->ValueChanged.Subscribe(this, &PacksCategory::OnValueChanged);
    }
}

// Passes on every switching on, but a switching off only when no other toggle of a group is on.
// Tapping the selected toggle is that second case: it goes off with nothing else on, and the store
// must hear of it to switch it back on.
void PacksCategory::OnValueChanged(bool isOn) {
    const Ref<Toggle> toggle = GetComponent<Toggle>();
    // A toggle that goes off because another one came on is not the one the player touched.
    if (const Ref<ToggleGroup> group = GetComponentInParent<ToggleGroup>(true); !isOn && group) {
        for (const Ref<Toggle>& other : group->Toggles()) {
            if (other && other != toggle && other->IsOn()) return;
        }
    }
    const Ref<PacksStore> store = GetComponentInParent<PacksStore>(true);
    if (toggle && store) store->ToggleValueChanged(*toggle, *this);
}

// Required marks the references that the methods below dereference with no null check: the window
// manager and two of the buttons. The other object and layout references are tested before use.
void PacksStore::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_windowManager", _windowManager);
    fields("_normalBottomBar", _normalBottomBar);
    fields("_packagesWindow", _packagesWindow);
    fields("_packagesTable", _packagesTable);
    fields("_softCurrencyWindow", _softCurrencyWindow);
    fields("_softCurrencyGrids", _softCurrencyGrids);
    fields("_hardCurrencyWindow", _hardCurrencyWindow);
    fields("_hardCurrencyGrids", _hardCurrencyGrids);
    fields("_pvpCurrencyWindow", _pvpCurrencyWindow);
    fields("_pvpCurrencyGrid", _pvpCurrencyGrid);
    fields.Required("_pvpCurrencyButton", _pvpCurrencyButton);
    fields("_subscriptionWindow", _subscriptionWindow);
    fields("_subscriptionPlusWindow", _subscriptionPlusWindow);
    fields.Required("_subscriptionButton", _subscriptionButton);
    fields("_subscriptionButtonLabel", _subscriptionButtonLabel);
    fields("_singlePlayerSubscriptionKey", _singlePlayerSubscriptionKey);
    fields("_multiplayerSubscriptionKey", _multiplayerSubscriptionKey);
}

// An empty category is a valid choice: no signal goes out for it, and UpdateUI hides all windows.
void PacksStore::SetSelectedCategory(std::optional<store::Category> category) {
    if (category == _selectedCategory) return;
    // Fires while _selectedCategory still holds the old value, so a listener must take the new
    // category from the argument and not from SelectedCategory().
    if (category) StoreViewChanged(*category);
    _selectedCategory = category;
    UpdateUI();
}

void PacksStore::ToggleValueChanged(Toggle& toggle, const PacksCategory& category) {
    // The selected toggle was tapped off, or reported itself on again. Setting it without
    // notifying keeps this call from coming back through OnValueChanged.
    if (_selectedCategory == category.Category()) {
        toggle.SetIsOnWithoutNotify(true);
        return;
    }
    // A toggle of another category that went off selects nothing; only one that came on changes
    // the category.
    if (!toggle.IsOn()) return;
    SetSelectedCategory(category.Category());
}

// Listens to the cards from creation until OnDestroy, whereas the two subscription interactors are
// listened to only between OnEnable and OnDisable.
void PacksStore::OnCreate() {
    WindowView::OnCreate();
    if (App::IsValid()) App::InjectBattleTokensInteractor(*this);
    for (const Ref<StoreItemPack>& pack : GetComponentsInChildren<StoreItemPack>(true)) {
        pack->EnabledChanged.Subscribe(this, &PacksStore::OnPackEnableChanged);
    }
    for (const Ref<offers::SpecialOfferCardPresenter>& presenter :
         GetComponentsInChildren<offers::SpecialOfferCardPresenter>(true)) {
        presenter->OnEnableChanged.Subscribe(this, &PacksStore::OnPackEnableChanged);
    }
}

void PacksStore::OnDestroy() {
    for (const Ref<StoreItemPack>& pack : GetComponentsInChildren<StoreItemPack>(true)) {
        pack->EnabledChanged.UnsubscribeAll(this);
    }
    for (const Ref<offers::SpecialOfferCardPresenter>& presenter :
         GetComponentsInChildren<offers::SpecialOfferCardPresenter>(true)) {
        presenter->OnEnableChanged.UnsubscribeAll(this);
    }
}

void PacksStore::OnEnable() {
    // Laid out for every screen shape already: the window does without the safe-area adaptation of other windows.
    App::SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, &PacksStore::OnAnySubscriptionChanged);
    App::MultiplayerSubscriptionInteractor().OnChanged.Subscribe(this, &PacksStore::OnAnySubscriptionChanged);
    // A category chosen before the window showed that has no window here would leave the store empty.
    if (!_selectedCategory || !WindowOf(*_selectedCategory)) _selectedCategory = store::Category::Packages;
    if (_normalBottomBar) _normalBottomBar->SetActive(true);
    UpdateBottomBar();
    UpdateUI();
}

void PacksStore::OnDisable() {
    WindowView::OnDisable();
    // The interactors are fetched through App, so they are left alone while the application quits
    // or once App is no longer valid.
    if (Application::IsQuitting() || !App::IsValid()) return;
    App::SinglePlayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
}

void PacksStore::OnWillDismiss() {
    // Emptied first so that UpdateUI takes its hide-all path; with a category still set it would
    // show that window again. Unless another category is chosen meanwhile, the next OnEnable
    // starts from Packages.
    _selectedCategory.reset();
    _windowManager->InstantHideAllWindows();
    UpdateUI();
    WindowView::OnWillDismiss();
}

std::vector<Ref<SceneObject>> PacksStore::Windows() const {
    return {_packagesWindow,    _softCurrencyWindow, _hardCurrencyWindow,
            _pvpCurrencyWindow, _subscriptionWindow, _subscriptionPlusWindow};
}

Ref<SceneObject> PacksStore::WindowOf(store::Category category) const {
    switch (category) {
        case store::Category::Packages: return _packagesWindow;
        case store::Category::SoftCurrency: return _softCurrencyWindow;
        case store::Category::HardCurrency: return _hardCurrencyWindow;
        // Tells OnEnable only whether some subscription window exists; UpdateUI itself decides
        // which of the two to show.
        case store::Category::Subscription: return _subscriptionWindow ? _subscriptionWindow : _subscriptionPlusWindow;
        case store::Category::PvP: return _pvpCurrencyWindow;
        default: return nullptr;
    }
}

// A null window, or one without a WindowView component, hands the window manager an empty list.
void PacksStore::ShowOnly(const Ref<SceneObject>& window) {
    std::vector<Ref<ui::WindowView>> shown;
    if (const Ref<ui::WindowView> view = window ? window->GetComponent<ui::WindowView>() : nullptr)
        shown.push_back(view);
    _windowManager->ShowWindows(std::move(shown));
}

SceneObject* PacksStore::ShownWindow() const {
    for (const Ref<SceneObject>& each : Windows()) {
        if (each && each->ActiveSelf()) return each.Get();
    }
    return nullptr;
}

void PacksStore::Reposition(const std::vector<Ref<LayoutGroup>>& layouts) {
    for (const Ref<LayoutGroup>& layout : layouts) {
        if (layout) layout->Reposition();
    }
}

void PacksStore::UpdateUI() {
    if (!_selectedCategory) {
        _windowManager->HideAllWindows();
        return;
    }
    UpdateSelectedToggle();
    switch (*_selectedCategory) {
        case store::Category::Packages:
            ShowOnly(_packagesWindow);
            Reposition({_packagesTable});
            break;
        case store::Category::SoftCurrency:
            ShowOnly(_softCurrencyWindow);
            Reposition(_softCurrencyGrids);
            break;
        case store::Category::HardCurrency:
            ShowOnly(_hardCurrencyWindow);
            Reposition(_hardCurrencyGrids);
            break;
        case store::Category::Subscription: {
            // The plus window needs three things: the multiplayer subscription enabled, a player
            // who already has the single-player one, and the window assigned. Otherwise the
            // ordinary subscription window is asked for.
            const bool plus = App::MultiplayerSubscriptionInteractor().IsEnabled() &&
                              App::SinglePlayerSubscriptionInteractor().IsSubscriber() && _subscriptionPlusWindow;
            ShowOnly(plus ? _subscriptionPlusWindow : _subscriptionWindow);
            break;
        }
        case store::Category::PvP:
            ShowOnly(_pvpCurrencyWindow);
            Reposition({_pvpCurrencyGrid});
            break;
        default: break;
    }
}

void PacksStore::UpdateSelectedToggle() {
    if (!_normalBottomBar) return;
    for (const Ref<PacksCategory>& category : _normalBottomBar->GetComponentsInChildren<PacksCategory>(true)) {
        if (const Ref<Toggle> toggle = category->GetComponent<Toggle>()) {
            // Silent, since a notifying change would run OnValueChanged and re-enter the store for
            // each toggle. With Packages selected, toggles of that category go on and the others
            // off.
            toggle->SetIsOnWithoutNotify(_selectedCategory == category->Category());
        }
    }
}

void PacksStore::UpdateBottomBar() {
    const subscriptions::SinglePlayerSubscriptionInteractor& premium = App::SinglePlayerSubscriptionInteractor();
    const subscriptions::MultiplayerSubscriptionInteractor& plus = App::MultiplayerSubscriptionInteractor();
    // Without the interactor nothing says the PvP currency is sold: its button stays hidden.
    _pvpCurrencyButton->SetActive(_battleTokensInteractor && _battleTokensInteractor->ShouldShow());
    _subscriptionButton->SetActive(premium.CanSubscribe() || plus.CanSubscribe());
    if (_subscriptionButtonLabel) {
        // The same test as in UpdateUI, which also wants the plus window assigned; change both
        // together, or the button's text and the window it opens no longer agree.
        const bool offersPlus = premium.IsSubscriber() && plus.IsEnabled();
        _subscriptionButtonLabel->SetText(
            localization::Localization::Get(offersPlus ? _multiplayerSubscriptionKey : _singlePlayerSubscriptionKey));
    }
    // The bar is a row, which spreads its buttons again by itself.
    if (_normalBottomBar) {
        if (const Ref<LayoutGroup> bar = _normalBottomBar->GetComponent<LayoutGroup>()) bar->Reposition();
    }
}

void PacksStore::OnAnySubscriptionChanged() {
    UpdateBottomBar();
    // Reached by a change of either interactor, but only a single-player subscriber is taken back;
    // for anyone else the change just refreshes the bar.
    if (!App::SinglePlayerSubscriptionInteractor().IsSubscriber()) return;
    // The window is made from its own template file, which cannot point into the menus' scene, so the menus' control
    // is found when it is needed rather than held in a field.
    if (const Ref<menus::MenusUiControl> control = menus::MenusUiControl::Find()) control->GoBack();
}

void PacksStore::OnUpdate() {
    // Read and cleared in one step before the layout, so a card that reports during it sets the
    // flag for the next update. Ten cards changing between two updates cost one pass.
    if (!std::exchange(_needsReposition, false)) return;
    // Repositioning lays the whole widget tree out again and measures every child afresh, so the grids' cards need
    // no marking as changed first.
    Reposition({_packagesTable});
    Reposition(_softCurrencyGrids);
    Reposition(_hardCurrencyGrids);
}

}  // namespace karvex::store
