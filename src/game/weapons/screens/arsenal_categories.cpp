#include "game/weapons/screens/arsenal_categories.h"

#include <algorithm>

#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/menus/menu_music.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/promotion/special_offer_home.h"
#include "game/store/store.h"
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
    fields.Required("_discount", _discount);
    fields.Required("_discountLabel", _discountLabel);
    fields.Required("_upgradesArrived", _upgradesArrived);
    fields.Method("OnButtonClicked", &ArsenalCategoryButton::OnButtonClicked);
}

void ArsenalCategoryButton::ShowDiscount(const std::string& text) {
    _discount->SetActive(!text.empty());
    _discountLabel->SetText(text);
}

void ArsenalCategoryButton::UpdateUpgradesArrived() {
    _upgradesArrived->SetActive(std::ranges::any_of(App::User().AllWeapons(), [&](const Ref<WeaponData>& weapon) {
        const bool belongs = weapon->IsSpecial() == _isSpecial && (_isSpecial || weapon->WeaponCategory() == _category);
        return belongs && HasUpgradeArrived(*weapon);
    }));
}

void ArsenalCategoryButton::OnButtonClicked() {
    App::MenuMusic().PlayPressArsenalClip();
    Clicked(*this);
}

void FeaturedWeapon::Describe(Fields& fields) {
    fields.Required("_featuredGroup", _featuredGroup);
    fields.Required("_bg", _bg);
    fields.Required("_weaponTitle", _weaponTitle);
    fields.Required("_buyPanel", _buyPanel);
    fields("_weaponAngle", _weaponAngle);
    fields("_weaponFromAngle", _weaponFromAngle);
    fields.Method("OnSelectWeapon", &FeaturedWeapon::OnSelectWeapon);
}

void FeaturedWeapon::SetShouldShowWeaponSales(bool show) {
    _shouldShowWeaponSales = show;
    if (IsActiveAndEnabled()) UpdateUI();
}

void FeaturedWeapon::OnEnable() {
    UpdateUI();
    // It comes after the thanks have closed.
    _buyPanel->OnBuyCompleted.Subscribe(this, [this](store::BuyResult result) {
        if (store::IsSuccess(result)) OnSelectWeapon();
    });
}

void FeaturedWeapon::OnDisable() {
    if (_buyPanel) _buyPanel->OnBuyCompleted.UnsubscribeAll(this);
    if (const auto viewer = FindObjectOfType<RifleView>(true); viewer && _featuredWeapon) viewer->SwitchToMainCamera();
}

void FeaturedWeapon::UpdateUI() {
    _featuredWeapon = _shouldShowWeaponSales ? App::Offers().WeaponSale().GetBestDiscountWeapon() : nullptr;
    _featuredGroup->SetActive(static_cast<bool>(_featuredWeapon));
    _bg->SetActive(!_featuredWeapon);
    if (!_featuredWeapon) {
        // The viewer may still hold the rifle of the screen before; nothing stands behind the cards then.
        if (const auto viewer = FindObjectOfType<RifleView>(true)) viewer->ShowWeapon(nullptr);
        return;
    }

    // The title and the category in the order of the player's language.
    _weaponTitle->SetText(_featuredWeapon->TitleWithCategory());
    _buyPanel->SetItem(_featuredWeapon);
    RifleView& viewer = RifleView::OfScene();
    viewer.ShowWeapon(_featuredWeapon);
    viewer.SwitchToCamera(nullptr, _weaponAngle, _weaponFromAngle);
}

void FeaturedWeapon::OnSelectWeapon() {
    if (_featuredWeapon) OpenArsenal(PresenterOf(*this), *_featuredWeapon);
}

void ArsenalCategories::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_featuredWeapon", _featuredWeapon);
    fields("_discountText", _discountText);
}

void ArsenalCategories::Init(std::function<void()> onSpecialOfferButtonPressed, bool shouldShowWeaponSales,
                             bool shouldShowFeaturedWeapon) {
    if (const Ref<store::SpecialOfferHomeController> promotions =
            GetComponentInChildren<store::SpecialOfferHomeController>(true))
        promotions->Init(std::move(onSpecialOfferButtonPressed));
    _shouldShowWeaponSales = shouldShowWeaponSales;
    _featuredWeapon->SetShouldShowWeaponSales(shouldShowFeaturedWeapon);
}

void ArsenalCategories::SetWeaponBannerAsSource() {
    bestDiscountWeapon = App::Offers().WeaponSale().GetBestDiscountWeapon();
    cameFromWeaponStartupBanner = true;
}

bool ArsenalCategories::HasAnySpecialWeapon() {
    return std::ranges::any_of(App::User().AllWeapons(), [](const Ref<WeaponData>& weapon) {
        return weapon->IsSpecial() && weapon->Available();
    });
}

void ArsenalCategories::OnCreate() {
    WindowView::OnCreate();
    App::Store().OrderUpdated.Subscribe(this, &ArsenalCategories::UpdateUI);
    _buttons = GetComponentsInChildren<ArsenalCategoryButton>(true);
    for (const Ref<ArsenalCategoryButton>& button : _buttons)
        button->Clicked.Subscribe(this, [this](ArsenalCategoryButton& pressed) { OnCategoryClicked(pressed); });
}

void ArsenalCategories::OnDestroy() {
    for (const Ref<ArsenalCategoryButton>& button : _buttons) {
        if (button) button->Clicked.UnsubscribeAll(this);
    }
    _buttons.clear();
    WindowView::OnDestroy();
}

void ArsenalCategories::OnCategoryClicked(ArsenalCategoryButton& button) {
    OpenArsenal(PresenterOf(*this), button.WeaponCategory(), button.IsSpecial(), nullptr);
}

void ArsenalCategories::OnEnable() {
    WindowView::OnEnable();
    PresenterOf(*this).WindowFactory().Get<Arsenal>()->SetSelectedCategory(Category::None);
    UpdateUI();
}

void ArsenalCategories::OnApplicationPause(bool paused) {
    if (!paused) UpdateUI();
}

void ArsenalCategories::UpdateUI() {
    const Category onSale = _shouldShowWeaponSales ? App::Offers().WeaponSale().GetBestSaleCategory() : Category::None;
    const std::string discount =
        localization::Localization::Format(_discountText, App::Offers().WeaponSale().GetBestDiscount());
    for (const auto& button : GetComponentsInChildren<ArsenalCategoryButton>(true)) {
        if (button->IsSpecial()) button->GetSceneObject().SetActive(HasAnySpecialWeapon());
        // With the sales kept out of the arsenal the badges are left as they are.
        if (_shouldShowWeaponSales)
            button->ShowDiscount(!button->IsSpecial() && button->WeaponCategory() == onSale ? discount : std::string());
        button->UpdateUpgradesArrived();
    }
}

void ArsenalCategories::LogOfferResultIfComingFromStartupBanner() {
    const Ref<WeaponData> offered = std::exchange(bestDiscountWeapon, nullptr);
    if (std::exchange(cameFromWeaponStartupBanner, false) && offered)
        // The banner sent the player here for more information about the weapon.
        offered->Owned() ? analytics::Analytics::AcceptOffer(true) : analytics::Analytics::DeclineOffer(true);
}

void ArsenalCategories::OnWillDismiss() {
    LogOfferResultIfComingFromStartupBanner();
    WindowView::OnWillDismiss();
}

}  // namespace karvex::weapons
