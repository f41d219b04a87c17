#pragma once

#include <string>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/view.h"
#include "game/store/currency.h"
#include "game/weapons/materials/materials_model.h"

namespace karvex {
class Button;
class Image;
class Label;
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
/// This view and the buttons below are plain components rather than windows: they are children of the materials
/// screen's main window, which shows and dismisses them with itself.
class OverallRarityView final : public Component {
public:
    Signal<> InfoButtonClicked;

    void Describe(Fields& fields) override;

    void Setup(const std::string& overallRarityLocalizedText, const std::string& weaponRarity, Color rarityColor);
    void Show();
    void Dismiss();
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

/// Its view is no window of its own (see above), so it is a plain controller whose presentation steps the main window
/// runs.
class OverallRarityViewController {
public:
    OverallRarityViewController(IWeaponRepository& weaponRepository, ui::PopupFactory* popupFactory,
                                Ref<OverallRarityView> view, const localization::ILocalization& localization);

    void Show(const WeaponMaterials& weaponMaterials);
    void OnPresent();
    void OnDismiss();

private:
    void OnOverallRarityClicked();
    std::string GetRaritiesProgressionText() const;

    IWeaponRepository& _weaponRepository;
    /// Taken from the factory as the controller is built; none when the screen has no popups.
    Ref<OverallRarityPopup> _overallRarityPopup;
    Ref<OverallRarityView> _view;
    const localization::ILocalization& _localization;
    std::shared_ptr<Tracked> _lifeline = std::make_shared<Tracked>();
};

/// One of the materials screen's action buttons: shown or not, and raising `OnClick` when pressed. The assemble and
/// buy buttons each have a button, an availability and a click alike, so those are kept once, here.
class MaterialsActionButton : public Component {
public:
    Signal<> OnClick;

    void Describe(Fields& fields) override;

    void SetAvailable(bool isAvailable);
    void Click();
    bool IsAvailable() const;

protected:
    void OnCreate() override;

private:
    Ref<Button> _button;
};

/// Assembles the weapon from its materials, for the price it shows. While the price is asked it shows its own spinner
/// in its place, where the screen would otherwise put its shared loading widget into the button's containers; so it
/// hands out no containers.
class AssembleButton final : public MaterialsActionButton {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::string& itemPrice, store::Currency currency);
    void Hide();
    /// A spinner in place of the price while it is asked.
    void SetLoading(bool loading);
    bool IsLoading() const;
    const Ref<Label>& Price() const { return _price; }

private:
    Ref<Label> _price;
    Ref<Image> _diamond;
    Ref<Image> _gold;
    Ref<Image> _token;
    Ref<SceneObject> _priceContainer;
    Ref<SceneObject> _loading;
};

/// Takes the player to the arsenal to get a weapon that cannot be assembled. The button is the whole view and takes
/// its touches itself, so no box is sized to block them.
class BuyWeaponButton final : public MaterialsActionButton {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::string& buttonTextString);

private:
    void OnCreate() override;

    Ref<Label> _buttonText;
};

/// Equip for an owned weapon not in hand, upgrade for the one in hand, nothing for a weapon not owned.
class EquipUpgradeButton final : public Component {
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
