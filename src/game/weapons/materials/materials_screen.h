#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/global.h"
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
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::bundles {
class LoadingWidget;
}

namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::weapons {

class RifleViewWindow;

/// The materials screen's main window: the weapon's name, tier and overall rarity, the containers of its parameters
/// panel and of the weapon cards, and the button that sends the player to the arsenal.
class WeaponMaterialsViewWireframe : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "MaterialsViewWireframe";

    void Describe(Fields& fields) override;

    /// The controllers whose views it shows and dismisses with itself.
    void Setup(MaterialsScrollViewController& materialsScrollViewController,
               WeaponParametersViewController& weaponParametersViewController,
               OverallRarityViewController& overallRarityViewController);

    /// Where the row of cards is made.
    Ref<Transform> MaterialsScrollViewContainerTransform() const;
    /// Where the parameters panel is made, and the rectangle that its loading widget covers.
    Ref<Transform> WeaponParametersViewContainer() const;
    const Ref<RectTransform>& WeaponParametersViewUIContainer() const { return _weaponParametersViewContainer; }
    const Ref<OverallRarityView>& OverallRarity() const { return _overallRarityView; }
    const Ref<BuyWeaponButton>& BuyWeapon() const { return _buyWeaponButton; }
    const Ref<WeaponNameAndTierView>& WeaponNameAndTier() const { return _weaponNameAndTierView; }
    /// The screen's container of its loading widgets: the one the template names, else the window's own rectangle.
    const Ref<RectTransform>& GetWireframeUIContainer();

protected:
    void OnLateEnable() override;
    void OnWillDismiss() override;

private:
    Ref<RectTransform> _materialsScrollViewContainer;
    Ref<RectTransform> _weaponParametersViewContainer;
    Ref<WeaponNameAndTierView> _weaponNameAndTierView;
    Ref<OverallRarityView> _overallRarityView;
    Ref<BuyWeaponButton> _buyWeaponButton;
    Ref<RectTransform> _wireframe;
    /// Handed over by `Setup`, which the screen controller calls once it has made the window; a showing or dismissal
    /// before then has no controllers to tell.
    MaterialsScrollViewController* _materialsScrollViewController = nullptr;
    WeaponParametersViewController* _weaponParametersViewController = nullptr;
    OverallRarityViewController* _overallRarityViewController = nullptr;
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
    void OnUpdateParametersViewSuccess(const IParameterDisplayInfo& displayInfo);
    void OnUpdateParametersViewFailed();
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

    /// The loading widget kept while its widget and the widget's transform exist, else a new one in the parent.
    static Ref<bundles::LoadingWidget> RefreshWidget(ui::WindowFactory& windowFactory,
                                                     const Ref<bundles::LoadingWidget>& oldWidget,
                                                     const Ref<RectTransform>& parent);

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::ScreenViewPresenter> _presenter;
    Ref<ui::PopupFactory> _popupFactory;
    std::unique_ptr<WeaponParametersViewController> _weaponParametersViewController;
    Ref<RifleViewWindow> _rifleView;
    Ref<AssembleButton> _assembleButton;
    Ref<BuyWeaponButton> _buyWeaponButton;
    Ref<EquipUpgradeButton> _equipUpgradeButton;
    Ref<WeaponMaterialsViewWireframe> _wireframe;
    std::unique_ptr<MaterialsScrollViewController> _materialsScrollViewController;
    localization::WidgetLocalizationAdapter _localization;
    std::unique_ptr<OverallRarityViewController> _overallRarityViewController;
    std::unique_ptr<WeaponNameAndTierViewController> _weaponNameAndTierController;
    Ref<RaritiesHalosView> _halosView;
    std::unique_ptr<RaritiesHalosViewController> _raritiesHalosViewController;
    // The use cases, the catalogue and the routine helper are asked of their factories at each use rather than kept:
    // a new game (a restart, a cloud save taken) makes new ones, and the routine helper goes with the game as it shuts
    // down while a screen may still be dismissed. The modifiers come through the weapon (see `GetModifiers`).
    std::string _currentWeaponId;
    RoutineHandle _showHalosRoutine;
    RoutineHandle _setWeaponTransparencyRoutine;
    /// The assemble button's loading widget runs until both its price and the weapon's materials have come.
    bool _hasAssemblePrice = false;
    bool _configuredButton = false;
    /// False once the weapon's price has come in coins alone, which the assembly is never sold for.
    bool _assemblyForSale = true;
    std::shared_ptr<Tracked> _lifeline = std::make_shared<Tracked>();

    // Shared by every materials screen, and made again only when their widget has gone.
    static inline Global<Ref<bundles::LoadingWidget>> loadingWidgetGeneral;
    static inline Global<Ref<bundles::LoadingWidget>> loadingWidgetAssembleButton;
    static inline Global<Ref<bundles::LoadingWidget>> loadingWidgetModifiers;

public:
    /// The assemble button's loading widget, for the screen's tests.
    static Ref<bundles::LoadingWidget> AssembleLoadingWidget() { return *loadingWidgetAssembleButton; }
};

}  // namespace karvex::weapons
