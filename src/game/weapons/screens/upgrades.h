#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/windows/window_view.h"
#include "game/store/currency.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Label;
class ScrollView;
class Toggle;
}  // namespace karvex

namespace karvex::challenges {
class UpgrademaniaIndicator;
}
namespace karvex::core {
class ItemData;
}
namespace karvex::store {
class BuyPanel;
}

namespace karvex::gear {
class WeaponPowerScoreView;
}

namespace karvex::weapons {

class WeaponInfo;

/// The button of one part on the upgrades screen, with its markers: the part that best serves the selected mission, and
/// the part whose ordered upgrade has arrived. The screen sets them.
class UpgradePartName : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& PartName() const { return _partName; }
    const Ref<SceneObject>& Recommended() const { return _recommended; }
    const Ref<SceneObject>& OrderReady() const { return _orderReady; }
    Toggle& GetToggle() const { return *_toggle; }
    /// Hides the button when the weapon has no such part.
    void Show(const UpgradablePart* part, bool isSelected);

private:
    std::string _partName;
    Ref<Toggle> _toggle;
    Ref<SceneObject> _recommended;
    Ref<SceneObject> _orderReady;
    /// The upgrade-discount badge of this part of the weapon shown, when the tile has one: a badge for one weapon part
    /// is told its weapon and part by what shows it, and the tile is what knows both.
    Ref<challenges::UpgrademaniaIndicator> _maniaBadge;
};

/// The window in which the player buys the next level of a weapon's parts. Its screen also shows the
/// `RifleViewWindow`, the `WeaponInfo` and the `WeaponDownloadStatusWindow`, which it fills. The viewer, the info
/// window, the popups and the menus are reached through the scene and the presenter, as windows made from templates
/// cannot point at them. The parts lie in a row that scrolls sideways when it is wider than the screen, and that
/// centres on the part chosen.
class Upgrades : public ui::WindowView {
public:
    Signal<Ref<WeaponData>> OnWeaponSet;
    /// The buy panel is about to appear for that part.
    Signal<const std::string&> OnWeaponPartSelected;

    void Describe(Fields& fields) override;
    void SetCallbacks(std::function<void()> onPowerScoreClicked) {
        _onPowerScorePressed = std::move(onPowerScoreClicked);
    }

    void SetWeapon(const Ref<WeaponData>& weapon);
    /// Empty while none is selected.
    const std::string& SelectedPartName() const { return _selectedPartName; }
    void SetSelectedPartName(const std::string& partName);
    bool ShowMissionRecommended() const { return _showMissionRecommended; }
    /// Shows what the selected mission asks, and leads the player to the parts that help; redraws on a change.
    void SetShowMissionRecommended(bool show);
    /// Turns that mode on; it stays on for the screen's life.
    void MarkShowMissionRecommended();
    void UpdateUI();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnWillDismiss() override;
    void OnLateUpdate() override;

    WeaponInfo& Info() const;
    Ref<UpgradablePart> SelectedPart() const;
    /// The best part, selected in the missions' mode when none is, and the weapon in the viewer.
    void ShowTargetWeapon();
    void SetUpPowerScore();
    /// Previews the selected part and draws the screen; with `hideBuyArea` the buy area goes first, and comes back,
    /// with its tween, when the drawing finds something to buy.
    void PresentSelectedPart(bool hideBuyArea = true);
    void UpdateBestPart();
    void UpdateOffer(UpgradablePart& part);
    void ShowBuyPanel();
    void ShowBuyArea();
    Routine DelayedBuyPanel(float delay);
    /// For a while after the row has changed, it is held within its ends, at once when `instant`.
    Routine ResetScroll(bool instant);
    void KeepPartsWithinBounds(bool instant);
    void CenterOn(UpgradePartName& button);
    void UpdateMarkers(const UpgradePartName& button, const UpgradablePart& part) const;
    Routine ShowSilencerTutorial();
    /// Half a second after a part has been ordered, Premium may be offered.
    Routine ShowSubscriptionPopup();
    /// Any part's toggle; it is handed its button, as the toolkit keeps no current toggle to ask.
    void ToggleValueChanged(UpgradePartName& button);
    void OnWeaponPowerScoreClicked();
    void OnUpgradeApplied(core::ItemData& item, const std::string& partName, int oldLevel, int newLevel);

    /// The import test and the import controller are asked through their static members: neither keeps a state of
    /// its own for the screen to hold.
    bool MustWaitForImport() const;
    void ShowImportPopup(store::CurrencyType currency);
    /// The buy panel's currency buttons. A button's handler in our layouts is given the button itself or a fixed
    /// value, never another component, so these act on the screen's one buy panel.
    void PressedBuySoftCurrency();
    void PressedPvpSoftCurrency();
    void PressedGenericCurrency();

    std::vector<Ref<UpgradePartName>> _upgradePartsName;
    Ref<ScrollView> _weaponsScroll;
    Ref<Label> _currentLevelLabel;
    std::string _currentLevelText;
    Ref<SceneObject> _buyAreasParent;
    Ref<store::BuyPanel> _buyPanel;
    /// Seconds for which the buy panel stays away after an upgrade.
    float _buyPanelDelay = 0;
    Ref<SceneObject> _maxedOutPanel;
    Ref<SceneObject> _deliveryTimeObject;
    Ref<SceneObject> _orderDeliveredObject;
    core::AudioClipInfo _upgradeSound;

    Ref<WeaponData> _targetWeapon;
    std::string _selectedPartName;
    std::string _bestPartName;
    bool _showMissionRecommended = false;
    /// Armed by an applied upgrade, taken by the next showing of the buy panel.
    float _currentBuyPanelDelay = 0;
    bool _showingBuyPanel = false;
    RoutineHandle _buyPanelWait;
    RoutineHandle _silencerTutorial;
    std::function<void()> _onPowerScorePressed;
    Ref<gear::WeaponPowerScoreView> _weaponPowerScoreView;
};

}  // namespace karvex::weapons
