#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/weapons/materials/materials_use_cases.h"
#include "game/weapons/materials/rarity_halos.h"
#include "game/weapons/materials/weapon_parameters_panel.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace karvex

namespace karvex::weapons {

/// A dezive's card: its name, and a dot for each part coloured by its material's rarity.
class MaterialsWeaponCard : public Component {
public:
    Signal<const std::string&> Clicked;

    void Describe(Fields& fields) override;

    void Show(const WeaponData& weapon, const WeaponMaterials& materials, bool isSelected);
    const std::string& WeaponId() const { return _weaponId; }
    /// The colour of each part's dot, in part order.
    std::vector<Color> DotColors() const;

private:
    void OnCreate() override;

    Ref<Button> _button;
    Ref<Label> _name;
    Ref<Label> _state;
    Ref<SceneObject> _selected;
    std::vector<Ref<Image>> _dots;
    std::string _weaponId;
};

/// The materials screen's main window: the weapon's name, tier and overall rarity, its parameters panel,
/// the weapon cards, and the buttons that assemble, buy, equip or upgrade it.
class WeaponMaterialsViewWireframe : public ui::WindowView {
public:
    Signal<> AssembleClicked;
    Signal<> BuyClicked;
    Signal<> EquipClicked;
    Signal<> UpgradeClicked;
    Signal<const std::string&> AnyWeaponCardClicked;

    void Describe(Fields& fields) override;

    void ShowCards(const std::vector<WeaponMaterials>& materials, const std::string& currentWeaponId);
    void ShowWeapon(const WeaponData& weapon, const std::optional<WeaponMaterials>& materials);
    const Ref<WeaponParametersView>& ParametersView() const { return _parametersView; }
    void ShowButtons(bool owned, bool equipped, bool canAssemble, bool canBuy);
    void ShowAssemblePrice(const std::string& price, const std::string& currencyName);
    void SetLoading(bool loading);
    const std::vector<Ref<MaterialsWeaponCard>>& Cards() const { return _cards; }
    bool IsAssembleShown() const;

private:
    void OnCreate() override;

    Ref<Label> _weaponName;
    Ref<Label> _weaponTier;
    Ref<Label> _overallRarity;
    Ref<WeaponParametersView> _parametersView;
    Ref<Transform> _cardsParent;
    Ref<SceneObject> _cardTemplate;
    Ref<Button> _assembleButton;
    Ref<Label> _assemblePrice;
    Ref<Image> _assembleCurrency;
    Ref<Button> _buyButton;
    Ref<Button> _equipButton;
    Ref<Button> _upgradeButton;
    Ref<SceneObject> _loading;
    std::vector<Ref<MaterialsWeaponCard>> _cards;
};

/// The player's dezives with the materials of their five parts; a complete set is assembled into the weapon.
class WeaponMaterialsScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit WeaponMaterialsScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    const std::string& CurrentWeaponId() const { return _currentWeaponId; }
    void TriggerWeaponChange(const std::string& weaponId);

    RaritiesHalosViewController& HalosController() const { return *_halosController; }

private:
    Ref<WeaponData> CurrentWeapon() const;
    std::vector<Ref<WeaponData>> AvailableDezives() const;
    std::string GetValidSelectedWeapon() const;
    void SetupScreenElements();
    void UpdateParametersView();
    void ShowHalos(const WeaponMaterials& weaponMaterials);
    void SetWeaponTransparency(const WeaponMaterials& weaponMaterials);
    void UpdateButtons(const std::optional<WeaponMaterials>& materials);
    void OnAssembleClick();
    void ShowNoConnectionPopup();

    Ref<WeaponMaterialsViewWireframe> _wireframe;
    Ref<RaritiesHalosView> _halosView;
    std::unique_ptr<WeaponParametersViewController> _parametersController;
    std::unique_ptr<RaritiesHalosViewController> _halosController;
    RoutineHandle _showHalosRoutine;
    RoutineHandle _transparencyRoutine;
    std::string _currentWeaponId;
    std::shared_ptr<Tracked> _lifeline = std::make_shared<Tracked>();
};

}  // namespace karvex::weapons
