#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/ui/windows/window_view.h"
#include "game/gear/gear_types.h"

namespace karvex {
class Button;
class Image;
class Label;
class ProgressBar;
class ScrollView;
class Transform;
class Tweener;
}  // namespace karvex
namespace karvex::challenges {
class UpgrademaniaIndicator;
}
namespace karvex::store {
class BuyPanel;
class BuyThanks;
class Order;
}  // namespace karvex::store
namespace karvex::ui {
class SnapScrollView;
}

namespace karvex::gear {

class GearInfoUi;
class GearPowerScoreView;
class SpecialGearsConfigFetcher;

/// A slot and tier that the equip screen never lists.
struct GearUiIgnore {
    GearSlot _ignoreSlot = GearSlot::HeadTop;
    int _ignoreTier = 0;

    void Describe(Fields& fields);
    bool CheckIgnore(const GearData& gearData) const;
};

/// The gear store's popups.
class GearStorePopupList {
public:
    void Describe(Fields& fields);
    const Ref<store::BuyThanks>& BuyThanksPopup() const { return _buyThanksPopup; }

private:
    Ref<store::BuyThanks> _buyThanksPopup;
};

/// One gear item on the equip screen: its picture, defence points, what an upgrade adds, and whether it is worn.
/// A drag that starts on a card goes up to the list's scroll view by itself, so the card needs no scroll view of its
/// own to pass it to. Its item is read as `Data`, since a member named `GearData` would hide the type inside the class.
/// The maximum rating, which is only ever written, is written through `SetMaxGearRating`.
class GearItemUi : public Component {
public:
    /// Raised with the card's item each time the card is given one.
    Signal<GearData&> OnGearSet;

    void Describe(Fields& fields) override;

    void InitUi(const Ref<GearData>& gearData, const Ref<GearData>& recommendedGearData);
    /// Draws the item given, the card's own wherever the game redraws a card; the slot is not read.
    void UpdateUi(GearSlot gearSlot, const Ref<GearData>& gearData);
    /// The card's button calls it.
    void OnPressedGearItemUi();

    const Ref<GearData>& Data() const { return _gearData; }
    bool IsOwned() const;
    bool IsEquipped() const;
    bool IsRecommended() const;
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected) { _isSelected = selected; }
    void SetMaxGearRating(int rating);

private:
    /// Its item's upgrade was bought or delivered.
    void OnBuyApplyChanged();
    void OnEnable() override;
    void OnDisable() override;

    Ref<Image> _itemBg;
    Ref<Image> _gearIcon;
    Ref<SceneObject> _equippedLabel;
    Ref<SceneObject> _lockTexture;
    Color _notSelectedColor = Color::White;
    Color _selectedColor = Color::White;
    Ref<ProgressBar> _progress;
    Ref<Label> _labelCurrentValue;
    Ref<Label> _labelMaxValue;
    Ref<Label> _labelUpgradeValue;
    Ref<SceneObject> _gearRatingParent;
    Ref<SceneObject> _ownerRecommendedLabel;
    Ref<ProgressBar> _progressUpgrade;
    Ref<Label> _labelOwnedRecommended;
    std::string _defensePointsValueKey = "GearDefensePoints";
    std::string _gearMaxRatingKey = "GearMaxRating";
    std::string _gearRecommendedKey = "Recommended";
    std::string _gearOwnedKey = "Owned";

    /// The mania's badge of this very item, when the card has one.
    Ref<challenges::UpgrademaniaIndicator> _maniaBadge;

    // Empty from the card's making until its first InitUi: it is enabled, and may be disabled, before that.
    Ref<GearData> _gearData;
    bool _isSelected = false;
    Ref<GearData> _recommendedGearData;

public:
    Signal<GearItemUi&> PressedGearItemUi;
};

/// The items of one slot as a snapping row of cards; the card in the middle is previewed on the figure, and the
/// controls below buy it, put it on, or upgrade it.
/// The hub and the tutorial popups are found in the scene when they are needed: each is made from a template of its
/// own, and a template's references reach only into itself.
class GearStoreEquipScreen : public ui::WindowView {
public:
    Signal<GearData&> OnGearSet;

    void Describe(Fields& fields) override;

    void InitUi(GearSlot gearSlot, const Ref<GearData>& recommendedGearData, const Ref<GearData>& selectGearData);
    void UpdateUi();
    void OnPressedEquipGearButton();
    void SetCallbacks(std::function<void()> onPowerScoreClicked) {
        onPowerScorePressed = std::move(onPowerScoreClicked);
    }
    void OnWeaponPowerScoreClicked();

    const GearStorePopupList& PopupList() const { return _popupList; }
    Ref<GearData> SelectedGearData() const;
    /// In the order in which they are shown.
    std::vector<Ref<GearItemUi>> Cards() const;

private:
    void OnCreate() override;
    void OnLateEnable() override;
    void OnWillDismiss() override;
    void OnDisable() override;
    void OnDestroy() override;

    Ref<GearItemUi> InitGearItem(const Ref<GearData>& gearData);
    Ref<GearItemUi> GetSelectedGearItemUi(GearSlot gearSlot) const;
    Ref<GearItemUi> CardOf(const GearData* gear) const;
    void ChangeSelectedUi(const Ref<GearItemUi>& itemUi);
    void ChangeSelectedAndSnap(GearItemUi& itemUi);
    void UpdateContextButtons(const GearData& selected);
    void SlideButtons(bool in);
    void UpdateTutorialSteps();
    void SetupHiddenSpecialGears(GearSlot gearSlot, Ref<GearData> selectGearData);
    void StopWaitingForSpecialGears();
    Routine DelayedSnap(Ref<GearItemUi> itemUi);
    Routine RefreshGears();

    void OnBuyPanelUpdated();
    void ClearHubThanks();
    void OnSnapStarted(Transform& snapItem);
    void OnOwnedGearChanged(GearData& data);
    void OnEquippedGearChanged(GearSlot gearSlot, Ref<GearData> data);
    void OnOrderUpdated(store::Order& order, bool isReady);
    void OnMultiplayerSubscriptionChanged();
    void OnGearAvailabilityChanged();

    core::WeakReferenceObject _weakReferenceGearItemTemplate;
    core::WeakReferenceObject _weakReferenceSubscriptionGearItemTemplate;
    core::WeakReferenceObject _weakReferenceSpecialGearItemTemplate;
    Ref<Transform> _gearItemGrid;
    Ref<ScrollView> _gearItemScrollView;
    Ref<ui::SnapScrollView> _snapScrollView;
    Ref<GearInfoUi> _gearInfo;
    std::string _equipGearKey = "GearEquip";
    std::string _unequipGearKey = "GearUnequip";
    Ref<SceneObject> _buttonGroup;
    /// Slides the buttons in when played forward and out when played back; without one they come and go at once.
    Ref<Tweener> _buttonTween;
    Ref<Label> _equipButtonLabel;
    Ref<SceneObject> _maxedOut;
    Ref<SceneObject> _patentRequiredRoot;
    Ref<Image> _patentRequiredTexture;
    Ref<SceneObject> _subscriptionButton;
    Ref<SceneObject> _gearSubscriptionDescription;
    Ref<SceneObject> _additionalSpecialGearInfo;
    Ref<store::BuyPanel> _buyPanel;
    GearStorePopupList _popupList;
    Ref<Button> _equipButton;
    Ref<GearPowerScoreView> _gearPowerScoreView;
    std::vector<GearUiIgnore> _ignoreList;
    Ref<SceneObject> _buyitnowTitleParent;
    Ref<SceneObject> _upgradeTitleParent;
    Ref<Label> _labelUpgradeInfo;
    std::string _upgradeLevelKey = "GearUpgradeLevel";
    std::vector<Ref<SceneObject>> _tutorialPickerHighlight;
    std::vector<Ref<SceneObject>> _tutorialBuyingHighlight;

    std::map<const GearData*, Ref<GearItemUi>> _gearItemRef;
    /// The items of `_gearItemRef` in the order in which their cards were made.
    std::vector<const GearData*> _gearItemOrder;
    Ref<GearItemUi> _selectedGearItemUi;

public:
    Ref<GearData> RecommendedGearData;
    std::function<void()> onPowerScorePressed;
    /// On every change of the selected card.
    Signal<GearItemUi&> SelectedGearItemUiChanged;

private:
    /// Taken from `SpecialGearsManager` at creation; empty once the manager has let it go, as the application ends.
    Ref<SpecialGearsConfigFetcher> _specialGearsConfigFetcher;
    GearSlot _gearSlotShown = GearSlot::HeadTop;
    Ref<GearData> _selectedGearData;
    std::function<void()> _onSpecialGearsReady;
    RoutineHandle _refreshGearsCoroutine;
    RoutineHandle _snapRoutine;
    bool _refreshItems = false;
    bool _buildPending = false;
};

}  // namespace karvex::gear
