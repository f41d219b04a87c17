#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/windows/window_view.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/arsenal_weapon_toggle.h"

namespace karvex {
class Label;
}  // namespace karvex

namespace karvex::campaign {
class LevelData;
}
namespace karvex::store {
class BuyPanel;
}

namespace karvex::gear {
class WeaponPowerScoreView;
}

namespace karvex::weapons {

class IWeaponParamsInfoInput;

/// The window in which the player browses weapons, and buys, equips or goes on to upgrade one. Its screen also shows
/// the `RifleViewWindow`, the `WeaponInfo` and the `WeaponDownloadStatusWindow`, which it fills.
/// The information panel, the viewer and the confirmation dialog are windows of the screen, each made from a template
/// of its own, and a template's references reach only into its own tree: the window finds them through its presenter
/// and its scene, and goes back through the presenter's back event, which the menu shell follows. The toolkit's scroll
/// view centres a child itself, with no centring component of its own, so the toggles' parent is its content.
class Arsenal : public ui::WindowView {
public:
    using WeaponCallback = std::function<void(WeaponData&)>;

    Signal<WeaponData&> OnOwnedWeaponShown;

    void Describe(Fields& fields) override;
    void SetCallbacks(WeaponCallback onEquipClicked, std::function<void()> subscribeClicked,
                      std::function<void()> onPowerScoreClicked, WeaponCallback onUpgradePressed);
    void SetOnDestroy(std::function<void()> onDestroy) { _onDestroy = std::move(onDestroy); }

    // What it lists: these weapons if any are given, else the offer, else the special ones or a category.
    const WeaponList& WeaponShowList() const { return _weaponShowList; }
    void SetWeaponShowList(WeaponList weapons) { _weaponShowList = std::move(weapons); }
    /// Null ends the promotion.
    void SetPromotion(const offers::WeaponSale::Promotion* promotion);
    Ref<WeaponData> Offer() const { return _offer; }
    void SetOffer(WeaponData& weapon);
    bool ShowSpecial() const { return _showSpecial; }
    /// Takes effect at the next refresh.
    void SetShowSpecial(bool showSpecial) { _showSpecial = showSpecial; }
    Category SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(Category category);

    Ref<WeaponData> SelectedWeapon() const { return _selectedWeapon; }
    void SetSelectedWeapon(const Ref<WeaponData>& weapon);
    void SelectAndCenterToWeapon(WeaponData& weapon);
    /// Brings the weapon's toggle to the middle of the list a frame from now, at once, and from then on lets a toggle
    /// that the player drags there choose its weapon.
    Routine CenterToWeapon(Ref<WeaponData> weapon);
    /// The first available weapon of the player's in that category, or among the special ones.
    static Ref<WeaponData> FirstWeaponOfCategory(Category category, bool special);
    /// Whether the special weapons list it; the subscription decides for its prize weapon.
    static bool CanShowSpecialWeapon(const WeaponData& weapon);
    /// In the list's order, read as they are asked for.
    auto WeaponToggles() const {
        return _weaponsScroll->Content().GetTransform().ChildPointers() |
               std::views::transform(
                   [](const Transform* child) { return child->GetComponent<ArsenalWeaponToggle>(); }) |
               std::views::filter([](const Ref<ArsenalWeaponToggle>& toggle) { return static_cast<bool>(toggle); });
    }
    /// The same, gathered: a copy that the list's changes leave as it is.
    std::vector<Ref<ArsenalWeaponToggle>> GetWeaponToogles() const;
    Ref<ArsenalWeaponToggle> GetWeaponToggle(const Ref<WeaponData>& weapon) const;
    /// An offer's extra line.
    void SetAddicionalInfo(const std::string& text);

    void UpdateUI();
    /// Makes the toggles again when the list they would show is another.
    void UpdateWeaponList();
    WeaponList CreateCurrentlyDisplayedWeapons();
    /// Without a category chosen, the selection's, or the rifles without a selection.
    void ForceChoosingCategory();
    /// The last spec ops that the selection still does for.
    Ref<campaign::LevelData> LastUsableSpecOps() const;
    /// Whether an offered rifle is told to be for a later city than the player's.
    bool ShouldShowUsability(const campaign::LevelData& level) const;
    void FillExtraInfo();
    void ClearOffer();
    void ClearArsenal();
    /// With an offer on show it answers false, asks whether to give that up, and then goes back by itself.
    bool CheckCanGoBack();
    Routine ConfirmBack();

    // For its buttons.
    void Equip();
    void Upgrade();
    void PressedSubscribe();
    void OnWeaponPowerScoreClicked();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    void ChooseOpeningWeapon();
    void RepairSelection();
    void UpdateActions();
    void UpdateNote();
    void OnToggleChanged(ArsenalWeaponToggle& toggle);
    void OnCentered(RectTransform& item);
    void OnPlayersWeaponChanged(const Ref<WeaponData>& previous, const Ref<WeaponData>& selected);
    /// Several changes within a frame make one refresh, a frame later.
    void OnAvailabilityChanged();
    Routine ForceUpdateUIRoutine();

    Ref<ScrollView> _weaponsScroll;
    Ref<SceneObject> _buyAreasParent;
    Ref<store::BuyPanel> _buyPanel;
    Ref<SceneObject> _equipButton;
    Ref<SceneObject> _upgradeButton;
    Ref<SceneObject> _equippedPanel;
    Ref<SceneObject> _subscribePanel;
    Ref<SceneObject> _selectedFrame;
    std::string _buttonDialogPopupText;
    Ref<Label> _additionalWeaponInfo;
    Ref<Label> _additionalContent;
    Ref<ArsenalWeaponToggle> _weaponButtonTemplate;
    Ref<ArsenalWeaponToggle> _subscriptionWeaponButtonTemplate;
    Ref<Label> _extraInfo;
    Ref<SceneObject> _pvpMultiplierGroup;
    /// Not written by this window.
    Ref<Label> _pvpMultiplierInfo;
    Ref<gear::WeaponPowerScoreView> _weaponPowerScoreView;

    Ref<WeaponData> _selectedWeapon;
    Category _selectedCategory = Category::None;
    Ref<WeaponData> _offer;
    WeaponList _weaponShowList;
    /// Those that have a toggle, with whether it is a subscriber's.
    std::vector<std::pair<Ref<WeaponData>, bool>> _currentlyDisplayedWeapons;
    /// Asks for a refresh at the end of the frame.
    bool _needsRefresh = false;

public:
    Signal<Ref<WeaponData>> SelectedWeaponChanged;

private:
    std::shared_ptr<IWeaponParamsInfoInput> _weaponParamsInfoInput;
    WeaponCallback _onEquipWeaponPressed;
    WeaponCallback _onUpgradeWeaponPressed;
    std::function<void()> _onSubscribePressed;
    std::function<void()> _onPowerScorePressed;
    std::function<void()> _onDestroy;
    /// The refresh that availability changes asked for, until it has run.
    RoutineHandle _forceUpdateUIRoutine;
    bool _showSpecial = false;
};

}  // namespace karvex::weapons
