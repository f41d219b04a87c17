#pragma once

#include <string>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/view_controller.h"
#include "framework/ui/views/view.h"
#include "game/store/currency.h"
#include "game/weapons/materials/materials_model.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
}  // namespace karvex

namespace karvex::localization {
class ILocalization;
}

namespace karvex::core {
class ITitled;
}

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::weapons {

class IWeaponRepository;
class WeaponData;

struct WeaponNameAndTierViewData {
    std::string WeaponName;
    std::string WeaponTier;
};

class IWeaponNameAndTierView : public ui::pvp::IView {
public:
    virtual void UpdateView(const WeaponNameAndTierViewData& viewData) = 0;
};

/// The weapon's name and its tier.
class WeaponNameAndTierView final : public Component, public IWeaponNameAndTierView {
public:
    void Describe(Fields& fields) override;

    void UpdateView(const WeaponNameAndTierViewData& viewData) override;
    void Show() override;
    void Dismiss() override;

private:
    Ref<Label> _weaponName;
    Ref<Label> _tier;
};

class WeaponNameAndTierViewController {
public:
    WeaponNameAndTierViewController(IWeaponNameAndTierView& view, const localization::ILocalization& localization);

    void UpdateView(const core::ITitled& titled, const std::string& tier);

private:
    static constexpr const char* tierKey = "WeaponTier";

    IWeaponNameAndTierView& _view;
    const localization::ILocalization& _localization;
};

/// "Overall rarity" and the weapon's rarity in its colour, with a button that explains how rarities follow each other.
class OverallRarityView final : public ui::WindowView {
public:
    Signal<> InfoButtonClicked;

    void Describe(Fields& fields) override;

    void Setup(const std::string& overallRarityLocalizedText, const std::string& weaponRarity, Color rarityColor);
    const Ref<Label>& WeaponRarity() const { return _weaponRarity; }

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<Label> _overallRarityLocalizedText;
    Ref<Label> _weaponRarity;
    Ref<Button> _infoButton;
};

/// The rarities from the commonest to the rarest, each in its colour.
class OverallRarityPopup final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::string& raritiesProgression);
    const Ref<Label>& RaritiesProgressionLabel() const { return _raritiesProgressionLabel; }

private:
    Ref<Label> _raritiesProgressionLabel;
};

class OverallRarityViewController final : public ui::WindowViewControllerOf<OverallRarityView> {
public:
    OverallRarityViewController(IWeaponRepository& weaponRepository, ui::PopupFactory* popupFactory,
                                const Ref<OverallRarityView>& view, const localization::ILocalization& localization);

    void Show(const WeaponMaterials& weaponMaterials);
    void OnPresent() override;
    void OnDismiss() override;

private:
    void OnOverallRarityClicked();
    std::string GetRaritiesProgressionText() const;

    IWeaponRepository& _weaponRepository;
    /// Taken from the factory as the controller is built; none when the screen has no popups.
    Ref<OverallRarityPopup> _overallRarityPopup;
    const localization::ILocalization& _localization;
};

/// Assembles the weapon from its materials, for the price it shows. The screen's loading widget covers
/// `ButtonContainer` while the price is asked.
class AssembleButton final : public ui::WindowView {
public:
    Signal<> OnClick;

    void Describe(Fields& fields) override;

    const Ref<RectTransform>& Container() const { return _container; }
    const Ref<RectTransform>& ButtonContainer() const { return _buttonContainer; }
    void Setup(const std::string& itemPrice, store::Currency currency);
    void Hide();
    void SetAvailable(bool isAvailable);
    void Click();
    bool IsAvailable() const;
    const Ref<Label>& Price() const { return _price; }

private:
    void OnCreate() override;

    Ref<Button> _button;
    Ref<Label> _price;
    Ref<Image> _diamond;
    Ref<Image> _gold;
    Ref<Image> _token;
    Ref<RectTransform> _container;
    Ref<RectTransform> _buttonContainer;
};

/// The touch-blocking box of a materials view: a clear image made the view's first child, so that it lies behind the
/// rest. The view sizes it.
RectTransform& CreateBlocker(SceneObject& view);

/// Takes the player to the arsenal to get a weapon that cannot be assembled.
class BuyWeaponButton final : public ui::WindowView {
public:
    Signal<> OnClick;

    void Describe(Fields& fields) override;

    void Setup(const std::string& buttonTextString);
    void SetAvailable(bool isAvailable);
    void Click();
    bool IsAvailable() const;

private:
    void OnCreate() override;
    /// The box that takes the touches around the button spans the whole view.
    void SetupBlockerSize();

    Ref<Button> _button;
    Ref<Label> _buttonText;
    Ref<RectTransform> _blocker;
};

/// Equip for an owned weapon not in hand, upgrade for the one in hand, nothing for a weapon not owned.
class EquipUpgradeButton final : public ui::WindowView {
public:
    Signal<> onEquipClick;
    Signal<> onUpgradeClick;

    void Describe(Fields& fields) override;

    void UpdateView(bool isOwned, bool isEquipped);
    void EquipClick();
    void UpgradeClick();
    bool IsEquipShown() const;
    bool IsUpgradeShown() const;

private:
    void OnCreate() override;

    Ref<Button> _equipButton;
    Ref<Button> _upgradeButton;
};

}  // namespace karvex::weapons
