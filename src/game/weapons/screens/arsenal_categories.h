#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/signal.h"

#include "framework/ui/windows/window_view.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Button;
class Camera;
class Label;
}  // namespace karvex

namespace karvex::core {
class ItemData;
}

namespace karvex::store {
class BuyPanel;
class BuyWeaponThanks;
class Order;
class SpecialOfferHomeController;
}  // namespace karvex::store

namespace karvex::weapons {

class Arsenal;
class RifleView;

/// The way into one category of the arsenal, or into its special weapons.
class ArsenalCategoryButton : public Component {
public:
    void Describe(Fields& fields) override;

    /// After its sound, when pressed.
    Signal<ArsenalCategoryButton&> Clicked;

    Category WeaponCategory() const { return _category; }
    bool IsSpecial() const { return _isSpecial; }
    /// Takes the button on the same object and listens to its clicks.
    Ref<Button> GetButton();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnButtonClicked();

    Category _category = Category::None;
    bool _isSpecial = false;
    Ref<Button> _button;
};

/// Presents the weapon with the sale's best discount, in the viewer and with its price. The arsenal window, the menu
/// shell, the viewer and the thanks popup each come from a template or scene of their own, which this block's
/// template cannot name: the arsenal and the menu shell are reached through the presenter, the viewer is the scene's
/// one, taken on first use, and the thanks are the screen's shared popup, taken when the block is enabled. The
/// featured camera, when the template gives none, is the viewer's popups' camera.
class FeaturedWeapon : public Component {
public:
    void Describe(Fields& fields) override;

    void SetShouldShowWeaponSales(bool show);
    /// Opens the arsenal on it.
    void OnSelectWeapon();

private:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI();
    void OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount);
    RifleView& TheRifleView();

    Ref<Label> _weaponTitle;
    Ref<SceneObject> _featuredGroup;
    Ref<RifleView> _rifleView;
    float _weaponAngle = -130;
    float _weaponFromAngle = -50;
    /// The corners of the featured area; nothing here reads them.
    Ref<Transform> _topLeft;
    Ref<Transform> _bottonRight;
    Ref<store::BuyPanel> _buyPanel;
    Ref<Camera> _featuredWeaponCamera;
    Ref<SceneObject> _fade;
    Ref<SceneObject> _bg;
    Ref<store::BuyWeaponThanks> _buyWeaponThanks;

    Ref<WeaponData> _featuredWeapon;
    bool _shouldShowWeaponSales = true;
};

/// The entrance of the arsenal: a button for each category, and what is on sale. The arsenal window and the menu shell
/// lie outside this window's template, which cannot name them, so both are reached through the presenter (see
/// `OpenArsenal`).
class ArsenalCategories : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void Init(std::function<void()> onSpecialOfferButtonPressed, bool shouldShowWeaponSales,
              bool shouldShowFeaturedWeapon);
    /// The player came from the sale's start-up banner; leaving reports whether the offer was taken.
    void SetWeaponBannerAsSource();
    /// The arsenal's; setting a new category refreshes it.
    Category SelectedCategory() const;
    void SetSelectedCategory(Category category);
    bool ShowSpecial() const;
    void SetShowSpecial(bool showSpecial);
    static bool HasAnySpecialWeapon();
    void UpdateUI();
    void UpdateUpgradesArrived();
    /// When it was opened from the banner, whether the banner's weapon was bought; it forgets the banner either way.
    void LogOfferResultIfComingFromStartupBanner();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCategoryClicked(ArsenalCategoryButton& button);
    void OnEnable() override;
    void OnWillDismiss() override;
    void OnApplicationPause(bool paused) override;
    void OnOrderUpdated(store::Order& order, bool delivered);
    /// Shows the marker exactly when a delivered part upgrade of a weapon of the category, or of a special weapon,
    /// waits to be fitted.
    static void UpdateUpgradesArrived(Category category, SceneObject& marker, bool isSpecial);
    Arsenal& TheArsenal() const;

    Ref<FeaturedWeapon> _featuredWeapon;
    /// Indexed by category − 1: `DeziveRifle`, `AssaultRifle`, `Shotgun`, `Pistol`.
    std::vector<Ref<SceneObject>> _categoryDiscounts;
    std::vector<Ref<Label>> _categoryDiscountLabels;
    std::string _discountText;
    Ref<SceneObject> _specialCategory;
    Ref<SceneObject> _upgradesArrivedDezive;
    Ref<SceneObject> _upgradesArrivedAssault;
    Ref<SceneObject> _upgradesArrivedShotgun;
    Ref<SceneObject> _upgradesArrivedPistol;
    Ref<SceneObject> _upgradesArrivedSpecial;
    Ref<store::SpecialOfferHomeController> _specialOfferHomeController;

    Ref<WeaponData> _bestDiscountWeapon;
    bool _cameFromWeaponStartupBanner = false;
    bool _shouldShowWeaponSales = true;
    /// The buttons found at creation, so that destruction stops listening to the same ones.
    std::vector<Ref<ArsenalCategoryButton>> _buttons;
};

}  // namespace karvex::weapons
