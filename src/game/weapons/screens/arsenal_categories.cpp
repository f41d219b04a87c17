/*
 * Shows the weapon categories as buttons beside a featured weapon on sale, and leads from either
 * to the arsenal. A pressed button raises its own signal, and the window answers by writing the
 * category and the special flag into the arsenal's window, where both are held, before it presents
 * the arsenal's screen. The featured block picks the best discounted weapon itself, stages it in
 * the rifle viewer and opens the arsenal on it. Discount badges are worked out from the weapon
 * sale, and upgrade markers from the store's pending orders.
 */
#include "game/weapons/screens/arsenal_categories.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/promotion/special_offer_home.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/menu_links.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::weapons {

KARVEX_COMPONENT(ArsenalCategoryButton);
KARVEX_COMPONENT(FeaturedWeapon);
KARVEX_COMPONENT(ArsenalCategories);

void ArsenalCategoryButton::Describe(Fields& fields) {
    fields("_category", _category);
    fields("_isSpecial", _isSpecial);
    fields("_button", _button);
}

void ArsenalCategoryButton::OnCreate() {
    if (!_button) GetButton();
}

void ArsenalCategoryButton::OnDestroy() {
    if (_button) _button->Clicked.UnsubscribeAll(this);
}

// Finding the button and connecting its click are one step, done at each call rather than only the
// first. The object must carry a Button, as the result is used unchecked.
Ref<Button> ArsenalCategoryButton::GetButton() {
    _button = GetComponent<Button>();
    _button->Clicked.Subscribe(this, &ArsenalCategoryButton::OnButtonClicked);
    return _button;
}

void ArsenalCategoryButton::OnButtonClicked() {
    App::MenuMusic().PlayPressArsenalClip();
    Clicked(*this);
}

void FeaturedWeapon::Describe(Fields& fields) {
    fields.Required("_weaponTitle", _weaponTitle);
    fields.Required("_featuredGroup", _featuredGroup);
    fields("_weaponAngle", _weaponAngle);
    fields("_weaponFromAngle", _weaponFromAngle);
    fields("_topLeft", _topLeft);
    fields("_bottonRight", _bottonRight);
    fields.Required("_buyPanel", _buyPanel);
    fields("_featuredWeaponCamera", _featuredWeaponCamera);
    fields.Required("_fade", _fade);
    fields.Required("_bg", _bg);
    fields.Method("OnSelectWeapon", &FeaturedWeapon::OnSelectWeapon);
}

// Looked up on first use and then kept. OnDisable reads the kept reference directly instead of
// coming through here, because it has to cope with a viewer that is already gone.
RifleView& FeaturedWeapon::TheRifleView() {
    if (!_rifleView) _rifleView = &RifleView::OfScene();
    return *_rifleView;
}

// While the block is inactive only the flag changes; OnEnable refreshes in any case and picks it
// up then.
void FeaturedWeapon::SetShouldShowWeaponSales(bool show) {
    _shouldShowWeaponSales = show;
    if (IsActiveAndEnabled()) UpdateUI();
}

void FeaturedWeapon::OnEnable() {
    UpdateUI();
    _buyWeaponThanks = PresenterOf(*this).PopupFactory().GetPreloaded<store::BuyWeaponThanks>();
    _buyWeaponThanks->PopUpClosed.Subscribe(this, &FeaturedWeapon::OnSelectWeapon);
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &FeaturedWeapon::OnItemAmountChanged);
}

void FeaturedWeapon::OnDisable() {
    // When the menus are torn down the viewer and the popup may go before the block, and the profile with the game.
    if (const Ref<RifleView> viewer = _rifleView ? _rifleView : FindObjectOfType<RifleView>(true))
        viewer->SwitchToMainCamera();
    if (_buyWeaponThanks) _buyWeaponThanks->PopUpClosed.Unsubscribe(this, &FeaturedWeapon::OnSelectWeapon);
    if (App::IsValid())
        App::User().Inventory().ItemAmountChanged.Unsubscribe(this, &FeaturedWeapon::OnItemAmountChanged);
}

// Which item changed is not looked at: the featured weapon is asked for its own amount, and the
// arsenal opens on it as soon as the player has at least one.
void FeaturedWeapon::OnItemAmountChanged(core::ItemData& /*item*/, int /*oldAmount*/, int /*newAmount*/) {
    if (_featuredWeapon && _featuredWeapon->Amount() > 0) OnSelectWeapon();
}

// Chooses the weapon anew each time and switches between two states. The background and the fade
// are always opposites: the background stands in when nothing is featured, and gives way to the
// fade when the viewer shows the weapon through the block's own camera.
void FeaturedWeapon::UpdateUI() {
    _featuredWeapon = _shouldShowWeaponSales ? App::Offers().WeaponSale().GetBestDiscountWeapon() : nullptr;
    if (!_featuredWeapon) {
        _fade->SetActive(false);
        _bg->SetActive(true);
        _featuredGroup->SetActive(false);
        // The heading does not cover the stage: the rifle of the screen before would otherwise stand on behind the
        // cards.
        if (const auto viewer = FindObjectOfType<RifleView>(true)) viewer->ShowWeapon(nullptr);
        return;
    }

    _featuredGroup->SetActive(true);
    // The title and the category in the order of the player's language: Arabic arrives in visual order, so a title
    // and its category joined with a space would read the wrong way round.
    _weaponTitle->SetText(_featuredWeapon->TitleWithCategory());
    _buyPanel->SetItem(_featuredWeapon);
    RifleView& viewer = TheRifleView();
    viewer.ShowWeapon(_featuredWeapon, true);
    viewer.SwitchToCamera(_featuredWeaponCamera, _weaponAngle, _weaponFromAngle);
    _bg->SetActive(false);
    _fade->SetActive(true);
}

// Reached from the scene, from the closing of the thanks popup and from a change in the inventory,
// so it has to bear being called with nothing featured, and then does nothing.
void FeaturedWeapon::OnSelectWeapon() {
    if (_featuredWeapon) OpenArsenal(PresenterOf(*this), *_featuredWeapon);
}

void ArsenalCategories::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_featuredWeapon", _featuredWeapon);
    // This list and the labels run in parallel, both indexed by the category's value less one.
    fields("_categoryDiscounts", _categoryDiscounts);
    fields("_categoryDiscountLabels", _categoryDiscountLabels);
    fields("_discountText", _discountText);
    fields.Required("_specialCategory", _specialCategory);
    fields.Required("_upgradesArrivedDezive", _upgradesArrivedDezive);
    fields.Required("_upgradesArrivedAssault", _upgradesArrivedAssault);
    fields.Required("_upgradesArrivedShotgun", _upgradesArrivedShotgun);
    fields.Required("_upgradesArrivedPistol", _upgradesArrivedPistol);
    fields.Required("_upgradesArrivedSpecial", _upgradesArrivedSpecial);
    fields.Required("_specialOfferHomeController", _specialOfferHomeController);
}

// The two flags are independent: the first governs the discount badges on the categories, the
// second the featured block. The badges follow at the window's next refresh, while the featured
// block refreshes at once if it is active.
void ArsenalCategories::Init(std::function<void()> onSpecialOfferButtonPressed, bool shouldShowWeaponSales,
                             bool shouldShowFeaturedWeapon) {
    _shouldShowWeaponSales = shouldShowWeaponSales;
    _featuredWeapon->SetShouldShowWeaponSales(shouldShowFeaturedWeapon);
    _specialOfferHomeController->Init(std::move(onSpecialOfferButtonPressed));
}

// The weapon is fixed here, so the result logged on dismissal is about the one on offer now, even
// if the sale's best weapon has changed by then.
void ArsenalCategories::SetWeaponBannerAsSource() {
    _bestDiscountWeapon = App::Offers().WeaponSale().GetBestDiscountWeapon();
    _cameFromWeaponStartupBanner = true;
}

Arsenal& ArsenalCategories::TheArsenal() const {
    return *PresenterOf(*this).WindowFactory().Get<Arsenal>();
}

Category ArsenalCategories::SelectedCategory() const {
    return TheArsenal().SelectedCategory();
}

void ArsenalCategories::SetSelectedCategory(Category category) {
    TheArsenal().SetSelectedCategory(category);
}

bool ArsenalCategories::ShowSpecial() const {
    return TheArsenal().ShowSpecial();
}

void ArsenalCategories::SetShowSpecial(bool showSpecial) {
    TheArsenal().SetShowSpecial(showSpecial);
}

bool ArsenalCategories::HasAnySpecialWeapon() {
    return std::ranges::any_of(App::User().AllWeapons(), [](const Ref<WeaponData>& weapon) {
        return weapon->IsSpecial() && weapon->Available();
    });
}

// These subscriptions last until OnDestroy, not just while the window is enabled, so the upgrade
// markers also follow orders that change in between.
void ArsenalCategories::OnCreate() {
    WindowView::OnCreate();
    App::Store().OrderUpdated.Subscribe(this, &ArsenalCategories::OnOrderUpdated);
    _buttons = GetComponentsInChildren<ArsenalCategoryButton>(true);
    for (const Ref<ArsenalCategoryButton>& button : _buttons)
        button->Clicked.Subscribe(this, [this](ArsenalCategoryButton& pressed) { OnCategoryClicked(pressed); });
}

void ArsenalCategories::OnDestroy() {
    App::Store().OrderUpdated.UnsubscribeAll(this);
    for (const Ref<ArsenalCategoryButton>& button : _buttons) {
        if (button) button->Clicked.UnsubscribeAll(this);
    }
    _buttons.clear();
    WindowView::OnDestroy();
}

void ArsenalCategories::OnOrderUpdated(store::Order& /*order*/, bool /*delivered*/) {
    UpdateUpgradesArrived();
}

// The arsenal keeps the weapon it shows: its next refresh replaces one that is not of the category.
void ArsenalCategories::OnCategoryClicked(ArsenalCategoryButton& button) {
    Arsenal& arsenal = TheArsenal();
    // Both values are written for every button, so an ordinary category also clears a special flag
    // left from an earlier visit.
    arsenal.SetSelectedCategory(button.WeaponCategory());
    arsenal.SetShowSpecial(button.IsSpecial());
    PresenterOf(*this).PresentScreenViewController(menus::MenusScreen::Arsenal);
}

void ArsenalCategories::OnEnable() {
    WindowView::OnEnable();
    // Coming back here drops the category chosen before. The special flag may stay as it is, since
    // the next button pressed overwrites it.
    if (SelectedCategory() != Category::None) SetSelectedCategory(Category::None);
    _specialCategory->SetActive(HasAnySpecialWeapon());
    // The row of buttons lays itself out again once the special button comes or goes.
    UpdateUI();
}

// Refreshes on return to the game, as the sale and the orders may have moved on while it was
// paused.
void ArsenalCategories::OnApplicationPause(bool paused) {
    if (!paused) UpdateUI();
}

void ArsenalCategories::UpdateUI() {
    if (_shouldShowWeaponSales) {
        const offers::WeaponSale& sale = App::Offers().WeaponSale();
        const Category best = sale.GetBestSaleCategory();
        // A best category of value 3 lights the badge at index 2 and turns the others off; None
        // turns them all off. None is tested first, so one is subtracted only from a real
        // category.
        for (std::size_t i = 0; i < _categoryDiscounts.size(); ++i)
            _categoryDiscounts[i]->SetActive(best != Category::None && i == static_cast<std::size_t>(best) - 1);
        // A template may give fewer labels than badges: a badge without one shows only its art.
        if (best != Category::None && static_cast<std::size_t>(best) <= _categoryDiscountLabels.size())
            _categoryDiscountLabels[static_cast<std::size_t>(best) - 1]->SetText(
                localization::Localization::Format(_discountText, sale.GetBestDiscount()));
    }
    UpdateUpgradesArrived();
}

void ArsenalCategories::UpdateUpgradesArrived() {
    UpdateUpgradesArrived(Category::DeziveRifle, *_upgradesArrivedDezive, false);
    UpdateUpgradesArrived(Category::AssaultRifle, *_upgradesArrivedAssault, false);
    UpdateUpgradesArrived(Category::Shotgun, *_upgradesArrivedShotgun, false);
    UpdateUpgradesArrived(Category::Pistol, *_upgradesArrivedPistol, false);
    // The category is ignored when the special flag is set, so None merely fills the place.
    UpdateUpgradesArrived(Category::None, *_upgradesArrivedSpecial, true);
}

// The marker shows while at least one pending order is ready and is for a weapon part. Orders for
// other items fail the cast and are passed over.
void ArsenalCategories::UpdateUpgradesArrived(Category category, SceneObject& marker, bool isSpecial) {
    marker.SetActive(std::ranges::any_of(App::Store().PendingOrders(), [&](const store::Store::OrderPtr& order) {
        const auto* part = dynamic_cast<const UpgradablePart*>(order->Item().Get());
        if (!part || !order->IsReady()) return false;
        const WeaponData& weapon = *part->Weapon();
        // A special weapon counts only for the special marker: a ready part for a special pistol
        // lights that one and not the pistols'.
        return isSpecial ? weapon.IsSpecial() : !weapon.IsSpecial() && weapon.WeaponCategory() == category;
    }));
}

// Both fields are emptied as they are read, so one visit from the banner is logged at most once.
// Owning the weapon by the time of dismissal counts as accepting, however it was obtained; with no
// weapon remembered nothing is logged.
void ArsenalCategories::LogOfferResultIfComingFromStartupBanner() {
    const Ref<WeaponData> offered = std::exchange(_bestDiscountWeapon, nullptr);
    if (std::exchange(_cameFromWeaponStartupBanner, false) && offered)
        // The banner sent the player here for more information about the weapon.
        offered->Owned() ? analytics::Analytics::AcceptOffer(true) : analytics::Analytics::DeclineOffer(true);
}

void ArsenalCategories::OnWillDismiss() {
    LogOfferResultIfComingFromStartupBanner();
    WindowView::OnWillDismiss();
}

}  // namespace karvex::weapons
