#include "game/profilehub/nest/weapons_tab.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/pools/object_pool.h"
#include "framework/core/tasks/routine_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/motion/tweeners.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/weapon_overlay.h"
#include "game/profilehub/statistics/player_metrics.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(WeaponUpgradeStatusView);
KARVEX_COMPONENT(RegionTabItem);
KARVEX_COMPONENT(RegionTabs);
KARVEX_COMPONENT(WeaponCategorySlotView);
KARVEX_COMPONENT(WeaponCategoryView);
KARVEX_COMPONENT(WeaponCategoriesView);
KARVEX_COMPONENT(DezivesNestWeaponsTabView);

// The upgrade status

void WeaponUpgradeStatusView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("softCurrencyFill", _softCurrencyFill);
    fields.Required("pvpTokenFill", _pvpTokenFill);
    fields.Required("pvpTokensUpgradeBackground", _pvpTokensUpgradeBackground);
    fields.Required("upgradePercentage", _upgradePercentage);
    fields.Required("playWhenFullyUpgraded", _playWhenFullyUpgraded);
    fields.Required("weaponStatusFiller", _weaponStatusFiller);
}

void WeaponUpgradeStatusView::SetUpgradeStatus(float softCurrencyUpgradePercentage, float pvpTokensUpgradePercentage) {
    const float sum = softCurrencyUpgradePercentage + pvpTokensUpgradePercentage;
    GetSceneObject().SetActive(!std::isnan(sum));
    _softCurrencyUpgradePercentage = softCurrencyUpgradePercentage;
    _pvpTokensUpgradePercentage = pvpTokensUpgradePercentage;
    SetTweenTargets();
    TogglePvpTokensUpgradeActive(pvpTokensUpgradePercentage > 0);
    // A slot reused from the pool puts out the fully-upgraded effect of the weapon it showed before, and forgets the
    // effect that a fill it did not finish was still to play.
    _weaponStatusFiller->Finished.UnsubscribeAll(this);
    _playWhenFullyUpgraded->GetSceneObject().SetActive(false);
    _weaponStatusFiller->PlayForward();
    if (!IsFullyUpgraded()) return;
    _weaponStatusFiller->Finished.Subscribe(this, [this] {
        _weaponStatusFiller->Finished.UnsubscribeAll(this);
        _playWhenFullyUpgraded->GetSceneObject().SetActive(true);
        _playWhenFullyUpgraded->PlayForward();
    });
}

void WeaponUpgradeStatusView::SetTweenTargets() {
    // A fill is a share: a not-a-number or infinite fraction is held to an empty or a full bar.
    const auto clamp = [](float value) { return std::isnan(value) ? 0.F : std::clamp(value, 0.F, 1.F); };
    _softCurrencyFill->SetTo(clamp(_softCurrencyUpgradePercentage));
    _pvpTokenFill->SetTo(clamp(_pvpTokensUpgradePercentage));
    _upgradePercentage->SetTweenTarget(_softCurrencyUpgradePercentage + _pvpTokensUpgradePercentage);
}

void WeaponUpgradeStatusView::TogglePvpTokensUpgradeActive(bool active) {
    _pvpTokenFill->GetSceneObject().SetActive(active);
    _pvpTokensUpgradeBackground->SetActive(active);
}

// Tier tabs

void RegionTabItem::RegionTabStateProperties::Describe(Fields& fields) {
    fields("spriteName", spriteName);
    fields("spriteColor", spriteColor);
    fields("useGradient", useGradient);
    fields("bottomColor", bottomColor);
}

void RegionTabItem::RegionTabStateProperties::ApplyState(Image& sprite) const {
    if (!spriteName.empty()) sprite.SetSprite(spriteName);
    sprite.SetColor(spriteColor);
    sprite.SetGradient(useGradient ? std::optional<Color>(bottomColor) : std::nullopt);
}

void RegionTabItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("regionInfo", _regionInfo);
    fields.Required("targetSprite", _targetSprite);
    fields.Required("tabButton", _tabButton);
    fields.Required("specialRegionIcon", _specialRegionIcon);
    fields("selectedTabBottomAnchor", _selectedTabBottomAnchor);
    fields("selected", _selected);
    fields("weaponsAvailable", _weaponsAvailable);
    fields("weaponsUnavailable", _weaponsUnavailable);
}

void RegionTabItem::OnStart() {
    _tabButton->Clicked.Subscribe(this, &RegionTabItem::OnTabClicked);
}

void RegionTabItem::SetRegionInfo(int regionTier, int regionIndex, bool isSpecialRegion, int weaponsAcquired,
                                  int totalTierWeapons) {
    _weaponsAcquired = weaponsAcquired;
    _tabIndex = regionIndex;
    _regionTier = regionTier;
    _regionInfo->SetTitle(isSpecialRegion ? std::string() : std::to_string(regionTier));
    _regionInfo->SetInfo(weaponsAcquired >= 1 ? Format("{0}/{1}", weaponsAcquired, totalTierWeapons) : "-");
    _specialRegionIcon->SetActive(isSpecialRegion);
    SetTabActive(false);
}

void RegionTabItem::SetTabActive(bool active) {
    const Ref<RectTransform> rect = _targetSprite->GetComponent<RectTransform>();
    rect->SetOffsetMin({rect->OffsetMin().x, active ? static_cast<float>(_selectedTabBottomAnchor) : 0.F});
    SetSpriteState(active);
}

void RegionTabItem::SetSpriteState(bool active) {
    const RegionTabStateProperties& look =
        active ? _selected : (_weaponsAcquired >= 1 ? _weaponsAvailable : _weaponsUnavailable);
    look.ApplyState(*_targetSprite);
}

void RegionTabItem::SetAnchorRelativePosition(float left, float right, int offset) {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    rect->SetAnchorMin({left, rect->AnchorMin().y});
    rect->SetAnchorMax({right, rect->AnchorMax().y});
    rect->SetOffsetMin({static_cast<float>(offset), rect->OffsetMin().y});
}

void RegionTabItem::ResizeHorizontalAnchors(float newWidth, int offset) {
    const float centre = (LeftAnchorRelativePosition() + RightAnchorRelativePosition()) / 2;
    SetAnchorRelativePosition(std::clamp(centre - newWidth / 2, 0.F, 1.F), std::clamp(centre + newWidth / 2, 0.F, 1.F),
                              offset);
}

float RegionTabItem::LeftAnchorRelativePosition() const {
    return GetComponent<RectTransform>()->AnchorMin().x;
}

float RegionTabItem::RightAnchorRelativePosition() const {
    return GetComponent<RectTransform>()->AnchorMax().x;
}

const std::string& RegionTabItem::Info() const {
    return _regionInfo->Information().Text();
}

void RegionTabs::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("tabItem", _tabItem);
    fields("tabWidthMultiplier", _tabWidthMultiplier);
    fields("tabOffset", _tabOffset);
}

void RegionTabs::SpawnRegionSelectionTabs(const std::vector<WeaponCategorySorter::TierWeaponsInfo>& weaponsInfo) {
    for (std::size_t i = 0; i < weaponsInfo.size(); ++i)
        SpawnAndSetupNewTab(weaponsInfo[i], static_cast<int>(i), i + 1 == weaponsInfo.size());
    // With no tier (a profile without available weapons) there is no first tab to select.
    if (!_tabItems.empty()) SetInitialTabActive();
}

void RegionTabs::SpawnAndSetupNewTab(const WeaponCategorySorter::TierWeaponsInfo& info, int index, bool isLast) {
    const Ref<SceneObject> object = Instantiate(_tabItem, GetTransform());
    const Ref<RegionTabItem> tab = object->GetComponent<RegionTabItem>();
    _tabItems.push_back(tab);
    tab->tabClicked.Subscribe(this, &RegionTabs::OnRegionTabClicked);
    tab->SetRegionInfo(info.Tier, index, isLast, info.OwnedWeapons, info.TotalWeapons);
}

void RegionTabs::RemoveRegionTabs() {
    StopRoutine(_widening);
    for (const Ref<RegionTabItem>& tab : _tabItems) {
        if (tab) Destroy(tab->GetSceneObject());
    }
    _tabItems.clear();
}

// A tab set with no tiers (a profile without available weapons) has nothing to click.
void RegionTabs::ClickRegionButton(int region) {
    if (_tabItems.empty()) return;
    Ref<RegionTabItem> target = _tabItems.front();
    for (const Ref<RegionTabItem>& tab : _tabItems) {
        if (tab->RegionTier() == region) {
            target = tab;
            break;
        }
    }
    OnRegionTabClicked(*target);
}

void RegionTabs::OnRegionTabClicked(RegionTabItem& tabClicked) {
    if (tabClicked.TabIndex() == _activeRegionIndex) return;
    // No tab is selected before the first selection, and the row may have been rebuilt with fewer tabs since.
    if (_activeRegionIndex >= 0 && _activeRegionIndex < static_cast<int>(_tabItems.size()))
        _tabItems[static_cast<std::size_t>(_activeRegionIndex)]->SetTabActive(false);
    SetTabActive(tabClicked.TabIndex(), tabClicked.RegionTier());
}

void RegionTabs::SetTabActive(int tabIndex, int regionTier) {
    if (regionChanged.HasSubscribers()) regionChanged(regionTier);
    _activeRegionIndex = tabIndex;
    DistributeTabsEvenly();
    _tabItems[static_cast<std::size_t>(tabIndex)]->SetTabActive(true);
    // The widening of a tab selected before stops here: left running, it would go on resizing that tab, and the ones
    // around it, against this one's.
    StopRoutine(_widening);
    // An inactive row runs no routines; it is rebuilt, and its tab widened, when it is enabled again.
    if (GetSceneObject().ActiveInHierarchy()) _widening = StartRoutine(WidenSelected(tabIndex));
}

void RegionTabs::DistributeTabsEvenly() {
    ResizeTabRange(0, static_cast<int>(_tabItems.size()) - 1, 0, 1);
}

Routine RegionTabs::WidenSelected(int tabIndex) {
    const float share = RelativeTabWidth();
    return core::RoutineUtils::RunOverTime(0.3F, [this, tabIndex, share](float p) {
        ResizeTab(tabIndex, share + std::clamp(p, 0.F, 1.F) * (share * _tabWidthMultiplier - share));
    });
}

void RegionTabs::ResizeTab(int tabIndex, float newWidth) {
    RegionTabItem& tab = *_tabItems[static_cast<std::size_t>(tabIndex)];
    tab.ResizeHorizontalAnchors(newWidth, _tabOffset);
    ResizeTabsFromStartToIndex(tabIndex, tab.LeftAnchorRelativePosition());
    ResizeTabsFromIndexToEnd(tabIndex, tab.RightAnchorRelativePosition());
}

void RegionTabs::ResizeTabsFromStartToIndex(int tabIndex, float endingAtAnchor) {
    if (tabIndex >= 1) ResizeTabRange(0, tabIndex - 1, 0, endingAtAnchor);
}

void RegionTabs::ResizeTabsFromIndexToEnd(int tabIndex, float startingAtAnchor) {
    const int count = static_cast<int>(_tabItems.size());
    if (tabIndex + 1 < count) ResizeTabRange(tabIndex + 1, count - 1, startingAtAnchor, 1);
}

void RegionTabs::ResizeTabRange(int fromIndex, int toIndex, float fromRelative, float toRelative) {
    // With no weapon tier there are no tabs to lay out, and the step below would divide by zero.
    const int count = toIndex - fromIndex + 1;
    if (count <= 0) return;
    const float step = (toRelative - fromRelative) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        _tabItems[static_cast<std::size_t>(fromIndex + i)]->SetAnchorRelativePosition(
            fromRelative + step * static_cast<float>(i), fromRelative + step * static_cast<float>(i) + step,
            _tabOffset);
    }
}

// Slots and blocks

void WeaponCategorySlotView::WidgetColorizer::Describe(Fields& fields) {
    fields.Required("widget", widget);
    fields("color", color);
}

void WeaponCategorySlotView::WidgetColorizer::Colorize() {
    if (!colorized) {
        overwrittenColor = widget->GetColor();
        colorized = true;
    }
    widget->SetColor(color);
}

void WeaponCategorySlotView::WidgetColorizer::UndoColorize() {
    if (!colorized) return;
    widget->SetColor(overwrittenColor);
    colorized = false;
}

void WeaponCategorySlotView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("weaponName", _weaponName);
    fields.Required("weaponTexture", _weaponTexture);
    fields.Required("weaponUpgradeStatus", _weaponUpgradeStatus);
    fields("weaponNotOwnedWidgetColorizer", _weaponNotOwnedWidgetColorizer);
    fields("OnWeaponSet", _onWeaponSet);
}

void WeaponCategorySlotView::SetWeapon(const Ref<weapons::WeaponData>& weaponData, ClickCallback onWeaponClicked) {
    _weapon = weaponData;
    _weaponName->SetText(weaponData->Title());
    _weaponTexture->SetWeaponData(weaponData);
    _weaponTexture->SetEnabled(true);
    if (weaponData->Owned()) {
        // A weapon bought while its slot was tinted is owned by the time the slot is let go, which then keeps the
        // tint: it comes off here.
        UndoColorizeWidgets();
        FillWeaponStatus();
    } else {
        // A slot taken from the pool would still show the status of the owned weapon it held before.
        _weaponUpgradeStatus->GetSceneObject().SetActive(false);
        ColorizeWidgets();
    }
    SetClickCallback(std::move(onWeaponClicked));
    _onWeaponSet.Invoke(*this, weaponData);
}

void WeaponCategorySlotView::FillWeaponStatus() {
    const auto statistics = WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*_weapon);
    _weaponUpgradeStatus->SetUpgradeStatus(statistics.SoftCurrencyUpgradesCompleted, statistics.PvpUpgradesCompleted);
}

void WeaponCategorySlotView::ColorizeWidgets() {
    for (WidgetColorizer& colorizer : _weaponNotOwnedWidgetColorizer) colorizer.Colorize();
}

void WeaponCategorySlotView::UndoColorizeWidgets() {
    for (WidgetColorizer& colorizer : _weaponNotOwnedWidgetColorizer) colorizer.UndoColorize();
}

void WeaponCategorySlotView::OnDisable() {
    if (_weapon && !_weapon->Owned()) UndoColorizeWidgets();
    // Disabled as its scene is torn down, the slot may have lost its picture first.
    if (_weaponTexture) {
        _weaponTexture->SetWeaponData({});
        _weaponTexture->SetEnabled(false);
    }
}

void WeaponCategoryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rootWidget", _rootWidget);
    fields.Required("rowTop", _rowTop);
    fields.Required("rowBottom", _rowBottom);
    fields.Required("rowBottomBackground", _rowBottomBackground);
    fields.Required("weaponCategoryLabel", _weaponCategoryLabel);
    fields("slotWidth", _slotWidth);
}

void WeaponCategoryView::Populate(const std::string& localizedWeaponCategory,
                                  const WeaponCategorySorter::WeaponList& weapons, core::ObjectPool& slotViewPool,
                                  DezivesNestInteractiveView::ClickCallback onWeaponSlotClicked) {
    _objectPool = Ref<core::ObjectPool>(&slotViewPool);
    _onWeaponClickedCallback = std::move(onWeaponSlotClicked);
    _totalWeapons = static_cast<int>(weapons.size());
    _weaponCategoryLabel->SetText(ToUpper(localizedWeaponCategory));
    SpawnWeaponSlots(weapons);
    AdjustRootWidth();
    AdjustLayoutIfOddWeaponCount();
    RedistributeWeaponSlots();
}

void WeaponCategoryView::SpawnWeaponSlots(const WeaponCategorySorter::WeaponList& weapons) {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const Ref<SceneObject> object = _objectPool->GetObject();
        // A pool given nothing to copy hands out no slot; the block keeps the slots it has.
        if (!object) break;
        object->GetTransform().SetParent((i % 2 == 0 ? _rowTop : _rowBottom)->GetTransform(), false);
        object->GetTransform().SetAsLastSibling();
        object->SetActive(true);
        const Ref<WeaponCategorySlotView> slot = object->GetComponent<WeaponCategorySlotView>();
        _slotViews.push_back(slot);
        slot->SetWeapon(weapons[i], _onWeaponClickedCallback);
    }
}

void WeaponCategoryView::AdjustRootWidth() {
    _rootWidget->SetWidth(static_cast<float>(_slotWidth * TopRowWeapons()));
}

void WeaponCategoryView::AdjustLayoutIfOddWeaponCount() {
    if (_totalWeapons % 2 == 0) return;
    if (_totalWeapons == 1)
        HideBottomRow();
    else
        ResizeBottomRow();
}

void WeaponCategoryView::HideBottomRow() {
    _rowBottom->GetSceneObject().SetActive(false);
    _rowBottomBackground->SetActive(false);
}

void WeaponCategoryView::ResizeBottomRow() {
    const Ref<RectTransform> row = _rowBottom->GetComponent<RectTransform>();
    row->SetAnchorMax(
        {static_cast<float>(BottomRowWeapons()) / static_cast<float>(TopRowWeapons()), row->AnchorMax().y});
}

void WeaponCategoryView::RedistributeWeaponSlots() {
    _rowTop->SetMaxColumns(TopRowWeapons());
    // A single weapon leaves the bottom row empty and hidden; a row layout still needs one column.
    _rowBottom->SetMaxColumns(std::max(BottomRowWeapons(), 1));
    _rowTop->RepositionNow();
    _rowBottom->RepositionNow();
}

// A block never populated holds no slots and no pool; a slot destroyed with the scene is not handed back.
void WeaponCategoryView::ReleaseSlots() {
    if (!_objectPool) return;
    for (const Ref<WeaponCategorySlotView>& slot : _slotViews) {
        if (!slot) continue;
        slot->GetTransform().SetParent(_objectPool->GetTransform(), false);
        slot->RemoveCallback();
        _objectPool->ReturnObject(slot->GetSceneObject());
    }
    _slotViews.clear();
}

void WeaponCategoriesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("table", _table);
    fields.Required("categoriesPanel", _categoriesPanel);
    fields.Required("categoryViewTemplate", _categoryViewTemplate);
    fields.Required("weaponSlotPool", _weaponSlotPool);
    fields("categoriesAppearanceOrder", _categoriesAppearanceOrder);
}

void WeaponCategoriesView::SpawnCategories(
    OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList> weaponsByCategory,
    bool /*cleanupActiveCategories*/) {
    StopRoutine(_categoryChangeRoutine);
    // An inactive view runs no routines; the tab builds its blocks again when it is enabled.
    if (!GetSceneObject().ActiveInHierarchy()) return;
    _categoryChangeRoutine = StartRoutine(ChangeCategory(std::move(weaponsByCategory)));
}

Routine WeaponCategoriesView::ChangeCategory(
    OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList> weaponsByCategory) {
    const float half = CategoryTransitionDuration / 2;
    // The fades run in place, so that a change that replaces this one stops them with it.
    if (!_activeCategories.empty())
        co_await core::RoutineUtils::RunOverTime(half, [this](float p) { FadeCategoriesPanelOut(p); });
    RemoveActiveCategories();
    DoSpawnCategories(weaponsByCategory);
    co_await Seconds(0.001F);
    _table->Reposition();
    co_await core::RoutineUtils::RunOverTime(half, [this](float p) { FadeCategoriesPanelIn(p); });
}

void WeaponCategoriesView::FadeCategoriesPanelOut(float t) {
    _categoriesPanel->SetAlpha(std::min(_categoriesPanel->Alpha(), 1 - t));
}

void WeaponCategoriesView::FadeCategoriesPanelIn(float t) {
    _categoriesPanel->SetAlpha(t);
}

// The blocks go at once rather than at the end of the frame: the table lays out its children, and the new blocks
// made right after must not be laid out beside the old ones for a frame.
void WeaponCategoriesView::RemoveActiveCategories() {
    for (const Ref<WeaponCategoryView>& category : _activeCategories) {
        if (!category) continue;
        category->ReleaseSlots();
        DestroyImmediate(Ref<Object>(&category->GetSceneObject()));
    }
    _activeCategories.clear();
}

void WeaponCategoriesView::DoSpawnCategories(
    const OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList>& weaponsByCategory) {
    for (const weapons::Category category : _categoriesAppearanceOrder) {
        const WeaponCategorySorter::WeaponList* list = weaponsByCategory.Find(category);
        if (!list || list->empty()) continue;
        SpawnCategoryView()->Populate(list->front()->PureWeaponCategoryText(), *list, *_weaponSlotPool,
                                      [this](SceneObject& slot) { OnWeaponSlotClickedInternal(slot); });
    }
}

// A block goes under the table rather than under this view's own object: the table lays out only its own children, and
// it stands inside the scroll view that the view's panel clips, so a block made beside it would neither line up with
// the others nor scroll.
Ref<WeaponCategoryView> WeaponCategoriesView::SpawnCategoryView() {
    const Ref<SceneObject> object = Instantiate(_categoryViewTemplate, _table->GetTransform());
    object->GetTransform().SetAsLastSibling();
    object->SetActive(true);
    const Ref<WeaponCategoryView> view = object->GetComponent<WeaponCategoryView>();
    view->RootWidget()->SetHeight(
        static_cast<float>(static_cast<int>(_categoriesPanel->GetComponent<RectTransform>()->Height())));
    _activeCategories.push_back(view);
    return view;
}

void WeaponCategoriesView::OnWeaponSlotClickedInternal(SceneObject& slot) {
    if (const Ref<WeaponCategorySlotView> view = slot.GetComponent<WeaponCategorySlotView>())
        OnWeaponSlotClicked(*view);
}

// The tab

void DezivesNestWeaponsTabView::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("categoryView", _categoryView);
    fields.Required("regionTabs", _regionTabs);
}

profilehub::WeaponCategorySorter& DezivesNestWeaponsTabView::WeaponCategorySorter() {
    if (!_categorySorter) {
        profilehub::WeaponCategorySorter::WeaponList available;
        for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
            if (weapon && weapon->Available()) available.push_back(weapon);
        }
        _categorySorter = std::make_unique<profilehub::WeaponCategorySorter>(std::move(available));
    }
    return *_categorySorter;
}

void DezivesNestWeaponsTabView::OnStart() {
    InitRegionTabs();
}

void DezivesNestWeaponsTabView::OnEnable() {
    if (std::exchange(_isFirstTimeEntering, false)) return;
    const int remembered = _selectedTier;
    InitRegionTabs();
    _regionTabs->ClickRegionButton(remembered);
    SpawnCategoriesForSelectedTier();
}

void DezivesNestWeaponsTabView::OnWillShow() {
    // The frame shows the tab again when it is selected while already showing, with no hiding between: the handlers
    // are taken off first so that each stays subscribed once.
    _regionTabs->regionChanged.UnsubscribeAll(this);
    _categoryView->OnWeaponSlotClicked.UnsubscribeAll(this);
    _regionTabs->regionChanged.Subscribe(this, &DezivesNestWeaponsTabView::OnRegionChanged);
    _categoryView->OnWeaponSlotClicked.Subscribe(this, &DezivesNestWeaponsTabView::OnWeaponSlotClicked);
}

void DezivesNestWeaponsTabView::OnWillHide() {
    _regionTabs->regionChanged.UnsubscribeAll(this);
    _categoryView->OnWeaponSlotClicked.UnsubscribeAll(this);
}

void DezivesNestWeaponsTabView::OnDisable() {
    _categoryView->RemoveActiveCategories();
}

void DezivesNestWeaponsTabView::TriggerRegionChange(int regionTier) {
    InitRegionTabs();
    _regionTabs->ClickRegionButton(regionTier);
}

void DezivesNestWeaponsTabView::InitRegionTabs() {
    if (_regionTabs->AreRegionsSpawned()) return;
    _regionTabs->SpawnRegionSelectionTabs(WeaponCategorySorter().GetWeaponsByTierInfo());
}

void DezivesNestWeaponsTabView::OnRegionChanged(int regionTier) {
    _selectedTier = regionTier;
    SpawnCategoriesForSelectedTier();
}

void DezivesNestWeaponsTabView::SpawnCategoriesForSelectedTier() {
    _categoryView->SpawnCategories(WeaponCategorySorter().GetWeaponsByCategory(_selectedTier), true);
}

// A Nest opened without a way to that screen leaves its callback empty, which would throw if called.
void DezivesNestWeaponsTabView::GoToStore(Ref<weapons::WeaponData> weapon) {
    if (Callbacks().OnGoToArsenalClicked) Callbacks().OnGoToArsenalClicked(std::move(weapon));
}

void DezivesNestWeaponsTabView::GoToUpgrades() {
    if (Callbacks().OnWeaponUpgradeClicked) Callbacks().OnWeaponUpgradeClicked();
}

void DezivesNestWeaponsTabView::OnWeaponSlotClicked(WeaponCategorySlotView& slot) {
    const Ref<weapons::WeaponData> weapon = slot.Weapon();
    TriggerOverlayShow(DezivesNestOverlayViewTypes::Weapons, [this, weapon](DezivesNestOverlayView& overlay) {
        auto* details = dynamic_cast<WeaponDetailsOverlayView*>(&overlay);
        if (!details) return;
        details->InitializeOverlay(
            WeaponCategorySorter(), [] { return App::User().SelectedWeapon(); }, weapon,
            std::make_shared<PlayerMetrics>());
        details->OnBuyClicked.Unsubscribe(this, &DezivesNestWeaponsTabView::GoToStore);
        details->OnUpgradeClicked.Unsubscribe(this, &DezivesNestWeaponsTabView::GoToUpgrades);
        details->OnEquipClicked.Unsubscribe(this, &DezivesNestWeaponsTabView::GoToStore);
        details->OnBuyClicked.Subscribe(this, &DezivesNestWeaponsTabView::GoToStore);
        details->OnUpgradeClicked.Subscribe(this, &DezivesNestWeaponsTabView::GoToUpgrades);
        details->OnEquipClicked.Subscribe(this, &DezivesNestWeaponsTabView::GoToStore);
    });
}

}  // namespace karvex::profilehub
