#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/weapons/materials/materials_scroll_view.h"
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

/// The materials screen's main window: the weapon's name, tier and overall rarity, its parameters panel,
/// the weapon cards, and the buttons that assemble, buy, equip or upgrade it.
class WeaponMaterialsViewWireframe : public ui::WindowView {
public:
    Signal<> AssembleClicked;
    Signal<> BuyClicked;
    Signal<> EquipClicked;
    Signal<> UpgradeClicked;

    void Describe(Fields& fields) override;

    void ShowWeapon(const WeaponData& weapon, const std::optional<WeaponMaterials>& materials);
    const Ref<WeaponParametersView>& ParametersView() const { return _parametersView; }
    void ShowButtons(bool owned, bool equipped, bool canAssemble, bool canBuy);
    void ShowAssemblePrice(const std::string& price, const std::string& currencyName);
    void SetLoading(bool loading);
    const Ref<MaterialsScrollView>& MaterialsScroll() const { return _materialsScrollView; }
    bool IsAssembleShown() const;

private:
    void OnCreate() override;

    Ref<Label> _weaponName;
    Ref<Label> _weaponTier;
    Ref<Label> _overallRarity;
    Ref<WeaponParametersView> _parametersView;
    Ref<MaterialsScrollView> _materialsScrollView;
    Ref<Button> _assembleButton;
    Ref<Label> _assemblePrice;
    Ref<Image> _assembleCurrency;
    Ref<Button> _buyButton;
    Ref<Button> _equipButton;
    Ref<Button> _upgradeButton;
    Ref<SceneObject> _loading;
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
    void OnAnyWeaponClicked(const std::string& weaponId);
    void OnMaterialsBulkFetchSuccessfully(const WeaponsMaterialsResponse& response);
    void ShowNoConnectionPopup();

    Ref<WeaponMaterialsViewWireframe> _wireframe;
    Ref<RaritiesHalosView> _halosView;
    std::unique_ptr<WeaponParametersViewController> _parametersController;
    std::unique_ptr<MaterialsScrollViewController> _materialsScrollViewController;
    std::unique_ptr<RaritiesHalosViewController> _halosController;
    RoutineHandle _showHalosRoutine;
    RoutineHandle _transparencyRoutine;
    std::string _currentWeaponId;
    std::shared_ptr<Tracked> _lifeline = std::make_shared<Tracked>();
};

}  // namespace karvex::weapons
