#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "framework/localization/localization.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/weapons/materials/materials_scroll_view.h"
#include "game/weapons/materials/materials_use_cases.h"
#include "game/weapons/materials/materials_widgets.h"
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
/// the weapon cards, and the buttons that assemble, buy, equip or upgrade it. Its template holds the cards' scroll view
/// and the parameters panel themselves, so there are no containers to make them in, nor a widget to swap for another.
class WeaponMaterialsViewWireframe : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "MaterialsViewWireframe";

    void Describe(Fields& fields) override;

    /// The controllers whose views it shows and dismisses with itself.
    void Setup(MaterialsScrollViewController& materialsScrollViewController,
               WeaponParametersViewController& weaponParametersViewController,
               OverallRarityViewController& overallRarityViewController);

    /// The window's parts, for the materials screen's tests.
    const Ref<WeaponNameAndTierView>& WeaponNameAndTier() const { return _weaponNameAndTierView; }
    const Ref<OverallRarityView>& OverallRarity() const { return _overallRarityView; }
    const Ref<WeaponParametersView>& ParametersView() const { return _parametersView; }
    const Ref<MaterialsScrollView>& MaterialsScroll() const { return _materialsScrollView; }
    const Ref<AssembleButton>& Assemble() const { return _assembleButton; }
    const Ref<BuyWeaponButton>& BuyWeapon() const { return _buyWeaponButton; }
    const Ref<EquipUpgradeButton>& EquipUpgrade() const { return _equipUpgradeButton; }
    /// The screen's spinner is a child of this window, made with it, in place of a loading widget shared by every
    /// materials screen and made again when destroyed.
    void SetLoading(bool loading);

protected:
    void OnLateEnable() override;
    void OnWillDismiss() override;

private:
    /// Handed over by `Setup`, which the screen controller calls once it has made the window; a showing or dismissal
    /// before then has no controllers to tell.
    MaterialsScrollViewController* _materialsScrollViewController = nullptr;
    WeaponParametersViewController* _weaponParametersViewController = nullptr;
    OverallRarityViewController* _overallRarityViewController = nullptr;
    Ref<WeaponNameAndTierView> _weaponNameAndTierView;
    Ref<OverallRarityView> _overallRarityView;
    Ref<WeaponParametersView> _parametersView;
    Ref<MaterialsScrollView> _materialsScrollView;
    Ref<AssembleButton> _assembleButton;
    Ref<BuyWeaponButton> _buyWeaponButton;
    Ref<EquipUpgradeButton> _equipUpgradeButton;
    Ref<SceneObject> _loading;
};

/// The player's dezives with the materials of their five parts; a complete set is assembled into the weapon.
class WeaponMaterialsScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit WeaponMaterialsScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    /// The weapon shown, for the screen's tests.
    const std::string& CurrentWeaponId() const { return _currentWeaponId; }
    void TriggerWeaponChange(const std::string& weaponId);

private:
    Ref<WeaponData> CurrentWeapon() const;
    std::vector<Ref<WeaponData>> AvailableDezives() const;
    std::string GetValidSelectedWeapon() const;
    void SetupScreenElements();
    void UpdateParametersView();
    /// The panel's numbers have come; they cannot fail to, so there is no handler of a failure.
    void OnUpdateParametersViewSuccess(const IParameterDisplayInfo& displayInfo);
    void ShowHalos(const WeaponMaterials& weaponMaterials);
    void SetWeaponTransparency(const WeaponMaterials& weaponMaterials);
    void AssureTransparencyRoutineIsNotRunning();
    void SetupEquipButton();
    bool IsCurrentWeaponEquipped() const;
    /// Shown once the weapon's materials have come, and available only for a complete set of a weapon not owned.
    void SetupAssembleButton(const WeaponMaterials& weaponMaterials);
    /// For a weapon that is neither owned nor for subscribers only: its spinner runs until the price has come.
    void GetAssemblyCostIfAssemblable();
    /// The materials' effect on the weapon's numbers, and with it the halos.
    void GetModifiers(const WeaponMaterials& weaponMaterials);
    void OnMaterialsFetchSuccessfully(const WeaponMaterialsResponse& response);
    void OnMaterialsFetchFailed();
    void SetupBuyWeaponButton(const WeaponMaterials& weaponMaterials);
    void OnGetAssemblyCostSuccessfully(const metagame::Cost& cost);
    void OnGetAssemblyCostFailed();
    void TryStopAssembleLoading();
    void StopAssembleLoading();
    void OnEquipWeaponClicked();
    void OnUpgradeWeaponClicked();
    void OnBuyWeaponClicked();
    void OnAssembleClick();
    void OnAnyWeaponClicked(const std::string& weaponId);
    void SelectedWeaponChanged(const Ref<WeaponData>& oldWeapon, const Ref<WeaponData>& newWeapon);
    void OnMaterialsBulkFetchSuccessfully(const WeaponsMaterialsResponse& response);
    void OnMaterialsBulkFetchFail(const std::vector<std::string>& weaponIds);
    /// The screen over again for the weapon just assembled, which is now owned.
    void OnAssemblySucceeded();
    void ShowNoConnectionPopup(std::function<void()> onClosed);

    // The presenter, the popups and the rifle view's window are the input's, and the buttons are the wireframe's
    // children, so none is kept twice here. The use cases, the catalogue and the routine helper are asked of their
    // factories at each use rather than kept: a new game (a restart, a cloud save taken) makes new ones, and the
    // routine helper goes with the game as it shuts down, while a screen may still be dismissed.
    Ref<WeaponMaterialsViewWireframe> _wireframe;
    Ref<RaritiesHalosView> _halosView;
    std::unique_ptr<WeaponParametersViewController> _weaponParametersViewController;
    std::unique_ptr<MaterialsScrollViewController> _materialsScrollViewController;
    localization::WidgetLocalizationAdapter _localization;
    std::unique_ptr<OverallRarityViewController> _overallRarityViewController;
    std::unique_ptr<WeaponNameAndTierViewController> _weaponNameAndTierController;
    std::unique_ptr<RaritiesHalosViewController> _raritiesHalosViewController;
    RoutineHandle _showHalosRoutine;
    RoutineHandle _setWeaponTransparencyRoutine;
    std::string _currentWeaponId;
    /// The assemble button's spinner runs until both its price and the weapon's materials have come.
    bool _hasAssemblePrice = false;
    bool _configuredButton = false;
    /// False once the weapon's price has come in coins alone, which the assembly is never sold for.
    bool _assemblyForSale = true;
    std::shared_ptr<Tracked> _lifeline = std::make_shared<Tracked>();
};

}  // namespace karvex::weapons
