#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/widgets/handlers.h"
#include "game/profilehub/nest/groupings.h"
#include "game/profilehub/nest/interactive_view.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
class Button;
class Image;
class Label;
class LayoutGroup;
class RectTransform;
class TweenFill;
class Widget;
}  // namespace karvex

namespace karvex::core {
class ObjectPool;
}

namespace karvex::ui {
class TitleInfoSetter;
class TweenNumberLabel;
class TweenSequencer;
class UIDistribute;
}  // namespace karvex::ui

namespace karvex::bundles {
class DownloadableTexture;
}

namespace karvex::profilehub {

/// How much of a weapon's upgrades are done: the levels bought with coins, and those bought in PvP.
class WeaponUpgradeStatusView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Both are fractions 0..1. The widget hides itself when their sum is not a number.
    void SetUpgradeStatus(float softCurrencyUpgradePercentage, float pvpTokensUpgradePercentage);
    bool IsFullyUpgraded() const { return _softCurrencyUpgradePercentage + _pvpTokensUpgradePercentage >= 2.0F; }
    /// Gives the bars' and the percentage's tweens their ends, without playing them.
    void SetTweenTargets();
    void TogglePvpTokensUpgradeActive(bool active);

private:
    Ref<TweenFill> _softCurrencyFill;
    Ref<TweenFill> _pvpTokenFill;
    Ref<SceneObject> _pvpTokensUpgradeBackground;
    /// The sum of both fractions, through the label's own format.
    Ref<ui::TweenNumberLabel> _upgradePercentage;
    Ref<ui::TweenSequencer> _playWhenFullyUpgraded;
    /// Fills the bars and counts the percentage up.
    Ref<ui::TweenSequencer> _weaponStatusFiller;
    float _softCurrencyUpgradePercentage = 0;
    float _pvpTokensUpgradePercentage = 0;
};

/// One tier's tab: its number and how many of its weapons the player owns.
class RegionTabItem final : public Component {
public:
    /// A look of the tab.
    struct RegionTabStateProperties {
        /// The tab's picture; empty, it keeps the one it has.
        std::string spriteName;
        Color spriteColor = Color::White;
        bool useGradient = false;
        Color bottomColor = Color::White;
        void Describe(Fields& fields);
        /// Our buttons draw through the image on their object and have no picture or default colour of their own (a
        /// colour set on the button would tint the texts that it holds as well): the picture and the colour go on the
        /// image.
        void ApplyState(Image& sprite) const;
    };

    void Describe(Fields& fields) override;

    void SetRegionInfo(int regionTier, int regionIndex, bool isSpecialRegion, int weaponsAcquired,
                       int totalTierWeapons);
    void SetTabActive(bool active);
    void SetSpriteState(bool active);
    void OnTabClicked() { tabClicked(*this); }
    void SetAnchorRelativePosition(float left, float right, int offset);
    void ResizeHorizontalAnchors(float newWidth, int offset);
    float LeftAnchorRelativePosition() const;
    float RightAnchorRelativePosition() const;
    int TabIndex() const { return _tabIndex; }
    int RegionTier() const { return _regionTier; }
    const std::string& Info() const;

private:
    /// Binds the tab's button to `OnTabClicked`, on the tab's first frame.
    void OnStart() override;

    Ref<ui::TitleInfoSetter> _regionInfo;
    Ref<Image> _targetSprite;
    Ref<Button> _tabButton;
    Ref<SceneObject> _specialRegionIcon;
    int _selectedTabBottomAnchor = -18;
    RegionTabStateProperties _selected;
    RegionTabStateProperties _weaponsAvailable;
    RegionTabStateProperties _weaponsUnavailable;

public:
    Signal<RegionTabItem&> tabClicked;

private:
    int _weaponsAcquired = 0;
    int _tabIndex = 0;
    int _regionTier = 0;
};

/// The row of tier tabs; the selected one grows wider.
class RegionTabs final : public Component {
public:
    void Describe(Fields& fields) override;

    void SpawnRegionSelectionTabs(const std::vector<WeaponCategorySorter::TierWeaponsInfo>& weaponsInfo);
    void RemoveRegionTabs();
    void ClickRegionButton(int region);
    bool AreRegionsSpawned() const { return !_tabItems.empty(); }
    /// A row without tabs counts as one whole tab, where a share of nothing would divide by zero.
    float RelativeTabWidth() const { return _tabItems.empty() ? 1.F : 1.F / static_cast<float>(_tabItems.size()); }
    const std::vector<Ref<RegionTabItem>>& Tabs() const { return _tabItems; }

private:
    void OnDisable() override { RemoveRegionTabs(); }
    void SpawnAndSetupNewTab(const WeaponCategorySorter::TierWeaponsInfo& info, int index, bool isLast);
    /// The first tab, announced as the first tier.
    void SetInitialTabActive() { SetTabActive(0, 1); }
    void SetTabActive(int tabIndex, int regionTier);
    void DistributeTabsEvenly();
    void OnRegionTabClicked(RegionTabItem& tabClicked);
    void ResizeTab(int tabIndex, float newWidth);
    /// The tabs before that one share the row up to that anchor.
    void ResizeTabsFromStartToIndex(int tabIndex, float endingAtAnchor);
    /// The tabs after that one share the row from that anchor on.
    void ResizeTabsFromIndexToEnd(int tabIndex, float startingAtAnchor);
    void ResizeTabRange(int fromIndex, int toIndex, float fromRelative, float toRelative);
    Routine WidenSelected(int tabIndex);

    Ref<SceneObject> _tabItem;
    float _tabWidthMultiplier = 1.73F;
    int _tabOffset = 1;
    std::vector<Ref<RegionTabItem>> _tabItems;

public:
    Signal<int> regionChanged;

private:
    int _activeRegionIndex = -1;
    RoutineHandle _widening;
};

/// One weapon's slot: its name, picture and upgrade status; a weapon not owned is tinted. A change of parent reaches
/// the widget toolkit through the slot's own rect, which tells it, so the slot adds nothing there.
class WeaponCategorySlotView final : public DezivesNestInteractiveView {
public:
    struct WidgetColorizer {
        Ref<Widget> widget;
        Color color = Color::White;
        Color overwrittenColor = Color::White;
        bool colorized = false;
        void Describe(Fields& fields);
        void Colorize();
        void UndoColorize();
    };

    void Describe(Fields& fields) override;

    void SetWeapon(const Ref<weapons::WeaponData>& weaponData, ClickCallback onWeaponClicked);
    void FillWeaponStatus();
    void ColorizeWidgets();
    void UndoColorizeWidgets();
    const Ref<weapons::WeaponData>& Weapon() const { return _weapon; }

private:
    void OnDisable() override;

    Ref<weapons::WeaponData> _weapon;
    /// What the slot's content asks to be called once the slot is filled, given the weapon.
    Handlers _onWeaponSet;
    Ref<Label> _weaponName;
    Ref<bundles::DownloadableTexture> _weaponTexture;
    Ref<WeaponUpgradeStatusView> _weaponUpgradeStatus;
    std::vector<WidgetColorizer> _weaponNotOwnedWidgetColorizer;
};

/// One category's block: its name and its weapons in two rows, column by column.
class WeaponCategoryView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Takes no scroll view: our widgets have no drag-to-scroll part to point at one, as a drag that starts on a slot
    /// goes up to the scroll view around the blocks by itself.
    void Populate(const std::string& localizedWeaponCategory, const WeaponCategorySorter::WeaponList& weapons,
                  core::ObjectPool& slotViewPool, DezivesNestInteractiveView::ClickCallback onWeaponSlotClicked);
    const Ref<RectTransform>& RootWidget() const { return _rootWidget; }
    int TopRowWeapons() const { return (_totalWeapons + 1) / 2; }
    int BottomRowWeapons() const { return _totalWeapons / 2; }
    const std::vector<Ref<WeaponCategorySlotView>>& Slots() const { return _slotViews; }
    /// Gives the slots back to the pool, before the block goes.
    void ReleaseSlots();

private:
    void OnDestroy() override { ReleaseSlots(); }
    /// Column by column: the even weapons on the top row, the odd ones below.
    void SpawnWeaponSlots(const WeaponCategorySorter::WeaponList& weapons);
    void AdjustRootWidth();
    void AdjustLayoutIfOddWeaponCount();
    void HideBottomRow();
    /// The shorter bottom row ends under the top row's last column but one.
    void ResizeBottomRow();
    void RedistributeWeaponSlots();

    Ref<RectTransform> _rootWidget;
    Ref<ui::UIDistribute> _rowTop;
    Ref<ui::UIDistribute> _rowBottom;
    Ref<SceneObject> _rowBottomBackground;
    Ref<Label> _weaponCategoryLabel;
    int _slotWidth = 320;
    std::vector<Ref<WeaponCategorySlotView>> _slotViews;
    int _totalWeapons = 0;
    DezivesNestInteractiveView::ClickCallback _onWeaponClickedCallback;
    Ref<core::ObjectPool> _objectPool;
};

/// The category blocks of the selected tier.
class WeaponCategoriesView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// `cleanupActiveCategories` is not read: each change clears the blocks shown before.
    void SpawnCategories(OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList> weaponsByCategory,
                         bool cleanupActiveCategories);
    void RemoveActiveCategories();
    bool HasSpawnedCategories() const { return !_activeCategories.empty(); }
    bool IsChangingCategories() const { return _categoryChangeRoutine.IsRunning(); }
    /// The blocks shown now, which the tests read.
    const std::vector<Ref<WeaponCategoryView>>& ActiveCategories() const { return _activeCategories; }

private:
    Routine ChangeCategory(OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList> weaponsByCategory);
    void DoSpawnCategories(const OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList>& weaponsByCategory);
    Ref<WeaponCategoryView> SpawnCategoryView();
    /// One frame of a fade at that share of its way: out never brightens the panel, in sets it.
    void FadeCategoriesPanelOut(float t);
    void FadeCategoriesPanelIn(float t);
    void OnWeaponSlotClickedInternal(SceneObject& slot);

    Ref<LayoutGroup> _table;
    Ref<Widget> _categoriesPanel;
    // No scroll view is kept for the slots: our widgets have no drag-to-scroll part to hand it to (see
    // `WeaponCategoryView::Populate`).
    Ref<SceneObject> _categoryViewTemplate;
    Ref<core::ObjectPool> _weaponSlotPool;

public:
    Signal<WeaponCategorySlotView&> OnWeaponSlotClicked;
    static constexpr float CategoryTransitionDuration = 0.25F;

private:
    std::vector<weapons::Category> _categoriesAppearanceOrder = {weapons::Category::DeziveRifle,
                                                                 weapons::Category::AssaultRifle,
                                                                 weapons::Category::Shotgun, weapons::Category::Pistol};
    std::vector<Ref<WeaponCategoryView>> _activeCategories;
    RoutineHandle _categoryChangeRoutine;
};

/// The Nest's weapons: a tab for each tier, and the tier's weapons by category. A slot opens the weapon's details.
class DezivesNestWeaponsTabView final : public DezivesNestTabView {
public:
    void Describe(Fields& fields) override;

    /// The tab's weapons, gathered at the first use and kept for the tab's life.
    profilehub::WeaponCategorySorter& WeaponCategorySorter();
    /// Makes sure the tier tabs exist, then selects that tier's.
    void TriggerRegionChange(int regionTier);
    void GoToStore(Ref<weapons::WeaponData> weapon);
    void GoToUpgrades();
    void OnWillShow() override;
    void OnWillHide() override;
    /// The tier shown now, which the tests read.
    int SelectedTier() const { return _selectedTier; }
    RegionTabs& Tiers() const { return *_regionTabs; }
    WeaponCategoriesView& Categories() const { return *_categoryView; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void InitRegionTabs();
    void OnRegionChanged(int regionTier);
    void SpawnCategoriesForSelectedTier();
    void OnWeaponSlotClicked(WeaponCategorySlotView& slot);

    Ref<WeaponCategoriesView> _categoryView;
    Ref<RegionTabs> _regionTabs;
    int _selectedTier = 1;
    std::unique_ptr<profilehub::WeaponCategorySorter> _categorySorter;
    bool _isFirstTimeEntering = true;
};

}  // namespace karvex::profilehub
