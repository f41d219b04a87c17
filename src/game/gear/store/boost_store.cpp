#include "game/gear/store/boost_store.h"

#include "game/gear/store/boost_list_impl.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/analytics.h"
#include "game/analytics/temporary_boost_analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/gear/gear_manager.h"
#include "game/gear/playerinfo/gear_player_info.h"
#include "game/gear/store/boost_widgets.h"
#include "game/gear/store/gear_store_main.h"
#include "game/gear/store/gear_store_viewer.h"
#include "game/gear/store/gear_view.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/widgets/patent_util.h"
#include "game/offers/vault/dezives_vault_mini_card.h"
#include "game/profile/profile.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/pvp/boosts/temporary_boosts_config.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::gear {

KARVEX_COMPONENT(PatternListItem);
KARVEX_COMPONENT(DecalListItem);
KARVEX_COMPONENT(PatternsMenuView);
KARVEX_COMPONENT(DecalsMenuView);
KARVEX_COMPONENT(SelectableTabButtonView);
KARVEX_COMPONENT(StatsView);
KARVEX_COMPONENT(StatsListView);
KARVEX_COMPONENT(BoostInfoView);
KARVEX_COMPONENT(NewGearTemporaryBoostStoreView);
KARVEX_COMPONENT(GearTemporaryBoostStore);

using localization::Localization;
using pvp::ArenaBoostCalculator;
using pvp::TemporaryBoostsConfig;

namespace {

ui::ScreenViewPresenter& Presenter(const Component& view) {
    return *view.GetComponentInParent<ui::ScreenViewPresenter>(true);
}

bool IsExpired(const TemporaryBoostData& boost) {
    return boost.ExpiresAt() < core::TrustedClock::UtcNow();
}

}  // namespace

// The boost lists of patterns and decals, whose bodies are shared

template class TemporaryBoostListItem<PatternData>;
template class TemporaryBoostListItem<DecalData>;
template class TemporaryBoostMenuView<PatternListItem, PatternData>;
template class TemporaryBoostMenuView<DecalListItem, DecalData>;

std::vector<Ref<PatternData>> PatternsMenuView::GetItemsData() const {
    const auto& patterns = App::GearManager().AllPatterns();
    return {patterns.begin(), patterns.end()};
}

std::vector<Ref<DecalData>> DecalsMenuView::GetItemsData() const {
    const auto& decals = App::GearManager().AllDecals();
    return {decals.begin(), decals.end()};
}

// Tabs

void SelectableTabButtonView::Describe(Fields& fields) {
    fields("notSelectedTextAlpha", _notSelectedTextAlpha);
    fields.Required("button", _button);
    fields.Required("text", _text);
    fields.Required("selectedBackground", _selectedBackground);
    fields.Required("notSelectedBackground", _notSelectedBackground);
}

void SelectableTabButtonView::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

void SelectableTabButtonView::UpdateSelectedState(bool isSelected) {
    _isSelected = isSelected;
    _selectedBackground->SetActive(isSelected);
    _notSelectedBackground->SetActive(!isSelected);
    _text->SetColor(Color(1, 1, 1, isSelected ? 1 : _notSelectedTextAlpha));
}

// The details

void StatsView::Describe(Fields& fields) {
    fields("neutralColor", _neutralColor);
    fields("positiveColor", _positiveColor);
    fields("negativeColor", _negativeColor);
    fields("positiveSprite", _positiveSprite);
    fields("negativeSprite", _negativeSprite);
    fields("labelLocalizationKey", _labelLocalizationKey);
    fields.Required("labelText", _labelText);
    fields.Required("currentValueText", _currentValueText);
    fields.Required("deltaWrapper", _deltaWrapper);
    fields.Required("deltaValueText", _deltaValueText);
    fields.Required("icon", _icon);
    fields.Method("OnLocalize", &StatsView::OnLocalize);
}

void StatsView::OnLocalize() {
    // "{0}: " with the colon where each language sets it: our labels take Arabic already in visual order, so a colon
    // written after the word here would stand on its wrong side there (the language's text reads ":{0}"). A row
    // without its key keeps its own label.
    if (!_labelLocalizationKey.empty())
        _labelText->SetText(Localization::Format("TextWithColon", Localization::Get(_labelLocalizationKey)) + " ");
}

void StatsView::Init(float currentValue, bool isCurrentValueBoosted, float delta,
                     const std::string& customCurrentValueStr, const std::string& customDeltaStr) {
    // The whole numbers are grouped as the language writes them ("1,250", "1 250" in French): the game groups every
    // quantity on screen.
    _currentValueText->SetText(customCurrentValueStr.empty() ? localization::Number(RoundToInt(currentValue))
                                                             : customCurrentValueStr);
    _currentValueText->SetColor(isCurrentValueBoosted ? _positiveColor : _neutralColor);
    _deltaWrapper->SetActive(delta != 0);
    if (delta == 0) return;
    const bool positive = delta > 0;
    // The icon tells which way the change goes; the number itself carries no sign.
    _deltaValueText->SetText(customDeltaStr.empty() ? localization::Number(RoundToInt(std::abs(delta)))
                                                    : customDeltaStr);
    _deltaValueText->SetColor(positive ? _positiveColor : _negativeColor);
    // Our arrows are plain glyphs: they take the change's colour along with its sprite.
    _icon->SetSprite(positive ? _positiveSprite : _negativeSprite);
    _icon->SetColor(positive ? _positiveColor : _negativeColor);
}

bool StatsView::IsCurrentValueHighlighted() const {
    return _currentValueText->GetColor() == _positiveColor;
}

bool StatsView::IsDeltaVisible() const {
    return _deltaWrapper->ActiveSelf();
}

const std::string& StatsView::CurrentValueShown() const {
    return _currentValueText->Text();
}

const std::string& StatsView::DeltaShown() const {
    return _deltaValueText->Text();
}

const Sprite& StatsView::DeltaIconShown() const {
    return _icon->GetSprite();
}

void StatsListView::Describe(Fields& fields) {
    fields.Required("damageDeltaView", _damageDeltaView);
    fields.Required("defenseDeltaView", _defenseDeltaView);
    fields.Required("fireRateDeltaView", _fireRateDeltaView);
    fields.Required("respawnDeltaView", _respawnDeltaView);
}

namespace {

/// A row shows a change only for a boost that is selected and applied neither as the pattern nor as the decal.
bool Compares(const Ref<TemporaryBoostData>& equippedPattern, const Ref<TemporaryBoostData>& equippedDecal,
              const Ref<TemporaryBoostData>& selectedBoost) {
    return selectedBoost && selectedBoost != equippedPattern && selectedBoost != equippedDecal;
}

/// The applied boost the selected one would replace: the decal for a decal, otherwise the pattern.
const Ref<TemporaryBoostData>& SameKind(const Ref<TemporaryBoostData>& equippedPattern,
                                        const Ref<TemporaryBoostData>& equippedDecal,
                                        const Ref<TemporaryBoostData>& selectedBoost) {
    return selectedBoost && selectedBoost->ItemCategory == store::ItemCategory::Decal ? equippedDecal : equippedPattern;
}

}  // namespace

void StatsListView::UpdateValues(const Ref<TemporaryBoostData>& equippedPattern,
                                 const Ref<TemporaryBoostData>& equippedDecal,
                                 const Ref<TemporaryBoostData>& selectedBoost) {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // A profile that has chosen no weapon yet compares with bare parameters rather than failing.
    const weapons::Params params = weapon ? weapon->UpgradedParams() : weapons::Params();
    const auto rating = static_cast<float>(App::GearManager().GearRating());
    UpdateDamageStats(equippedPattern, equippedDecal, selectedBoost, params);
    UpdateDefenseStats(equippedDecal, equippedPattern, selectedBoost, rating);
    UpdateFireRateStats(equippedPattern, equippedDecal, selectedBoost);
    UpdateRespawnStats(equippedDecal, equippedPattern, selectedBoost);
}

void StatsListView::UpdateDamageStats(const Ref<TemporaryBoostData>& equippedPattern,
                                      const Ref<TemporaryBoostData>& equippedDecal,
                                      const Ref<TemporaryBoostData>& selectedBoost,
                                      const weapons::Params& currentWeaponParams) {
    const float damage = currentWeaponParams.Damage();
    const float bonus = ArenaBoostCalculator::GetBoostedDamage({equippedDecal, equippedPattern}, damage);
    const float delta = Compares(equippedPattern, equippedDecal, selectedBoost)
                            ? std::floor(ArenaBoostCalculator::GetBoostedDamage({selectedBoost}, damage) -
                                         ArenaBoostCalculator::GetBoostedDamage(
                                             {SameKind(equippedPattern, equippedDecal, selectedBoost)}, damage))
                            : 0;
    _damageDeltaView->Init(std::floor(damage + bonus), bonus > 0, delta, "", "");
}

void StatsListView::UpdateDefenseStats(const Ref<TemporaryBoostData>& equippedDecal,
                                       const Ref<TemporaryBoostData>& equippedPattern,
                                       const Ref<TemporaryBoostData>& selectedBoost, float baseGearRating) {
    const float bonus = ArenaBoostCalculator::GetBoostedGearRating({equippedDecal, equippedPattern}, baseGearRating);
    const float delta = Compares(equippedPattern, equippedDecal, selectedBoost)
                            ? std::floor(ArenaBoostCalculator::GetBoostedGearRating({selectedBoost}, baseGearRating) -
                                         ArenaBoostCalculator::GetBoostedGearRating(
                                             {SameKind(equippedPattern, equippedDecal, selectedBoost)}, baseGearRating))
                            : 0;
    _defenseDeltaView->Init(std::floor(bonus + baseGearRating), bonus > 0, delta, "", "");
}

void StatsListView::UpdateFireRateStats(const Ref<TemporaryBoostData>& equippedPattern,
                                        const Ref<TemporaryBoostData>& equippedDecal,
                                        const Ref<TemporaryBoostData>& selectedBoost) {
    const auto percent = [](const Ref<TemporaryBoostData>& boost) {
        return boost ? boost->GetBonusFireRatePercent() * 100 : 0.0F;
    };
    // Only a seasonal decal adds to the rate shown, each part a whole number; any applied decal is what a selected
    // decal is compared with.
    const int current = RoundToInt(percent(equippedPattern)) +
                        (equippedDecal && equippedDecal->Seasonal() ? RoundToInt(percent(equippedDecal)) : 0);
    float delta = Compares(equippedPattern, equippedDecal, selectedBoost)
                      ? percent(selectedBoost) - percent(SameKind(equippedPattern, equippedDecal, selectedBoost))
                      : 0;
    const std::string deltaText = karvex::Format("{0:+#\\%;-#\\%;''}", delta);
    // A change too small to write (the single-precision leftovers of two equal bonuses) is no change: else the row
    // would show its arrow beside no number.
    if (deltaText.empty()) delta = 0;
    _fireRateDeltaView->Init(static_cast<float>(current), current > 0, delta, karvex::Format("{0:+#;-#;+0}%", current),
                             deltaText);
}

void StatsListView::UpdateRespawnStats(const Ref<TemporaryBoostData>& equippedDecal,
                                       const Ref<TemporaryBoostData>& equippedPattern,
                                       const Ref<TemporaryBoostData>& selectedBoost) {
    const auto percent = [](const Ref<TemporaryBoostData>& boost) {
        return boost ? boost->GetBonusRespawnPercent() * 100 : 0.0F;
    };
    // One boost counts: the decal when there is one.
    const int current = RoundToInt(equippedDecal ? percent(equippedDecal) : percent(equippedPattern));
    float delta = Compares(equippedPattern, equippedDecal, selectedBoost)
                      ? percent(selectedBoost) - percent(SameKind(equippedPattern, equippedDecal, selectedBoost))
                      : 0;
    // A faster respawn is a shorter wait: a gain shows with a minus.
    const std::string deltaText = karvex::Format("{0:-#\\%;+#\\%;''}", delta);
    // As for the fire rate, a change too small to write is none.
    if (deltaText.empty()) delta = 0;
    _respawnDeltaView->Init(static_cast<float>(current), current > 0, delta, karvex::Format("{0:-#;+#;-0}%", current),
                            deltaText);
}

void BoostInfoView::Describe(Fields& fields) {
    fields.Required("boostName", _boostName);
    fields.Required("amountAvailableText", _amountAvailableText);
    fields.Required("equippedBadge", _equippedBadge);
    fields.Required("bonusText", _bonusText);
    fields.Required("durationText", _durationText);
    fields("temporaryBoostBonusLocalizationKeys", _temporaryBoostBonusLocalizationKeys);
    fields.Required("statsListView", _statsListView);
    fields.Method("OnLocalize", &BoostInfoView::OnLocalize);
}

void BoostInfoView::UpdateValues(const Ref<TemporaryBoostData>& equippedPattern,
                                 const Ref<TemporaryBoostData>& equippedDecal,
                                 const Ref<TemporaryBoostData>& selectedBoost) {
    _selectedBoost = selectedBoost;
    GetSceneObject().SetActive(static_cast<bool>(selectedBoost));
    if (selectedBoost) {
        _equippedBadge->SetActive(selectedBoost->IsEquipped());
        OnLocalize();
    }
    _statsListView->UpdateValues(equippedPattern, equippedDecal, selectedBoost);
}

void BoostInfoView::OnLocalize() {
    if (!_selectedBoost) return;
    _amountAvailableText->SetText(_selectedBoost->ShortAmountAndCapDescription());
    _boostName->SetText(ToUpper(_selectedBoost->Title()));
    _bonusText->RecalculateData(
        ToUpper(_selectedBoost->GetItemDescription(_temporaryBoostBonusLocalizationKeys, false)));
    _durationText->SetText(ToUpper(ui::WidgetUtils::FormatTimeSpanByBiggestUnit(_selectedBoost->Duration(), true)));
}

const std::string& BoostInfoView::BoostNameShown() const {
    return _boostName->Text();
}

bool BoostInfoView::IsEquippedBadgeVisible() const {
    return _equippedBadge->ActiveSelf();
}

// The tabs' window

void NewGearTemporaryBoostStoreView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("patternsButtonView", _patternsButtonView);
    fields.Required("patternsMenuView", _patternsMenuView);
    fields.Required("decalsButtonView", _decalsButtonView);
    fields.Required("decalsMenuView", _decalsMenuView);
    fields.Required("boostInfoView", _boostInfoView);
}

void NewGearTemporaryBoostStoreView::OnStart() {
    if (App::GearManager().Downloader()->IsReady()) {
        InitialiseLists();
    } else {
        App::Bundles().BundleReady.Subscribe(this, &NewGearTemporaryBoostStoreView::OnBundleReady);
    }
    for (const Ref<TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts())
        boost->ItemAmountChanged.Subscribe(this, &NewGearTemporaryBoostStoreView::OnItemAmountChanged);
}

void NewGearTemporaryBoostStoreView::OnDestroy() {
    if (App::IsValid()) {
        App::Bundles().BundleReady.UnsubscribeAll(this);
        for (const Ref<TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts())
            boost->ItemAmountChanged.UnsubscribeAll(this);
    }
    _patternsButtonView->Click.UnsubscribeAll(this);
    _decalsButtonView->Click.UnsubscribeAll(this);
    _patternsMenuView->ItemChanged.UnsubscribeAll(this);
    _decalsMenuView->ItemChanged.UnsubscribeAll(this);
}

void NewGearTemporaryBoostStoreView::OnBundleReady(const std::string& bundleName) {
    GearManager& gears = App::GearManager();
    const std::vector<std::string> names = gears.DownloaderBundleNames();
    if (std::ranges::find(names, bundleName) == names.end() || !gears.Downloader()->IsReady()) return;
    InitialiseLists();
}

void NewGearTemporaryBoostStoreView::InitialiseLists() {
    // Once: every later "ready" of a gear bundle would list each boost again, and raise each selection twice.
    if (std::exchange(_listsInitialised, true)) return;
    App::Bundles().BundleReady.UnsubscribeAll(this);
    _patternsMenuView->PopulateScrollView();
    _decalsMenuView->PopulateScrollView();
    _patternsButtonView->Click.Subscribe(this, &NewGearTemporaryBoostStoreView::ToPatternsTab);
    _patternsMenuView->ItemChanged.Subscribe(this, &NewGearTemporaryBoostStoreView::OnPatternSelected);
    _decalsButtonView->Click.Subscribe(this, &NewGearTemporaryBoostStoreView::ToDecalsTab);
    _decalsMenuView->ItemChanged.Subscribe(this, &NewGearTemporaryBoostStoreView::OnDecalSelected);
}

void NewGearTemporaryBoostStoreView::OnPatternSelected(Ref<TemporaryBoostData> pattern) {
    PatternChanged(pattern.As<PatternData>());
    const GearManager& gears = App::GearManager();
    _boostInfoView->UpdateValues(gears.CurrentAppliedPattern(), gears.CurrentAppliedDecal(), pattern);
}

void NewGearTemporaryBoostStoreView::OnDecalSelected(Ref<TemporaryBoostData> decal) {
    DecalChanged(decal.As<DecalData>());
    const GearManager& gears = App::GearManager();
    _boostInfoView->UpdateValues(gears.CurrentAppliedPattern(), gears.CurrentAppliedDecal(), decal);
}

void NewGearTemporaryBoostStoreView::OnItemAmountChanged(core::ItemData& item, int /*previousAmount*/, int newAmount) {
    auto* boost = dynamic_cast<TemporaryBoostData*>(&item);
    // Before the lists fill, an item made here would be listed a second time when they do.
    if (!boost || !_listsInitialised) return;
    OnAmountChanged(*boost, newAmount);
}

void NewGearTemporaryBoostStoreView::OnAmountChanged(TemporaryBoostData& boost, int newAmount) {
    // Each list holds its own kind of boost: a boost of neither kind has no list to be shown in.
    const auto update = [&](auto& list, auto* typed) {
        if (!typed) return;
        if (newAmount > 0) list.CreateIfNew(Ref(typed));
        if (SelectedBoost() == &boost) {
            const GearManager& gears = App::GearManager();
            _boostInfoView->UpdateValues(gears.CurrentAppliedPattern(), gears.CurrentAppliedDecal(), Ref(&boost));
        }
        list.SetItemAmount(typed);
    };
    if (boost.ItemCategory == store::ItemCategory::Decal) {
        update(*_decalsMenuView, dynamic_cast<DecalData*>(&boost));
    } else {
        update(*_patternsMenuView, dynamic_cast<PatternData*>(&boost));
    }
}

void NewGearTemporaryBoostStoreView::WaitSetCurrentSelectedTabFromType(TemporaryBoostType type,
                                                                       const Ref<TemporaryBoostData>& selectedBoost) {
    GetSceneObject().SetActive(true);
    // Each request runs to its end; the later one, ending later, decides the open tab and the selection.
    StartRoutine(OpenTab(type, selectedBoost));
}

Routine NewGearTemporaryBoostStoreView::OpenTab(TemporaryBoostType type, Ref<TemporaryBoostData> selectedBoost) {
    while (!App::GearManager().Downloader()->IsReady()) co_await NextFrame();
    // Content that was already there when this window started, or came without a "ready" of its own, fills the lists
    // here.
    InitialiseLists();
    if (!selectedBoost) {
        const GearManager& gears = App::GearManager();
        selectedBoost = type == TemporaryBoostType::Decal ? Ref<TemporaryBoostData>(gears.CurrentAppliedDecal())
                                                          : Ref<TemporaryBoostData>(gears.CurrentAppliedPattern());
    }
    co_await NextFrame();
    const bool patterns = type == TemporaryBoostType::Pattern;
    _patternsButtonView->UpdateSelectedState(patterns);
    _patternsMenuView->GetSceneObject().SetActive(patterns);
    _decalsButtonView->UpdateSelectedState(!patterns);
    _decalsMenuView->GetSceneObject().SetActive(!patterns);
    co_await NextFrame();
    if (patterns) {
        _decalsMenuView->ClearSelection();
        _patternsMenuView->SelectAndScrollToItem(selectedBoost.As<PatternData>());
    } else {
        _patternsMenuView->ClearSelection();
        _decalsMenuView->SelectAndScrollToItem(selectedBoost.As<DecalData>());
    }
}

void NewGearTemporaryBoostStoreView::SelectBoost(const Ref<TemporaryBoostData>& boost) {
    if (boost.As<PatternData>()) {
        WaitSetCurrentSelectedTabFromType(TemporaryBoostType::Pattern, boost);
    } else if (boost.As<DecalData>()) {
        WaitSetCurrentSelectedTabFromType(TemporaryBoostType::Decal, boost);
    }
}

void NewGearTemporaryBoostStoreView::ToPatternsTab() {
    WaitSetCurrentSelectedTabFromType(TemporaryBoostType::Pattern, nullptr);
}

void NewGearTemporaryBoostStoreView::ToDecalsTab() {
    WaitSetCurrentSelectedTabFromType(TemporaryBoostType::Decal, nullptr);
}

void NewGearTemporaryBoostStoreView::SetEquippedBoosts(const Ref<PatternData>& newPattern,
                                                       const Ref<DecalData>& newDecal) {
    _patternsMenuView->SetEquippedItem(newPattern.Get());
    _decalsMenuView->SetEquippedItem(newDecal.Get());
    _boostInfoView->UpdateValues(newPattern, newDecal, SelectedBoost());
}

Ref<TemporaryBoostData> NewGearTemporaryBoostStoreView::SelectedBoost() const {
    if (const Ref<TemporaryBoostData> pattern = _patternsMenuView->SelectedItem()) return pattern;
    return _decalsMenuView->SelectedItem();
}

ITemporaryBoostListItem* NewGearTemporaryBoostStoreView::SelectedBoostListItem() const {
    return _patternsButtonView->IsSelected() ? _patternsMenuView->SelectedBoostListItem()
                                             : _decalsMenuView->SelectedBoostListItem();
}

// The window that sells and applies

void GearTemporaryBoostStore::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("_bundleDownloadStatus", _bundleDownloadStatus);
    fields.Required("_buyTitleRoot", _buyTitleRoot);
    fields.Required("_buyTitle", _buyTitle);
    fields.Required("_availableTitle", _availableTitle);
    fields.Required("_buttonEquip", _buttonEquip);
    fields.Required("_buttonEquipLabel", _buttonEquipLabel);
    fields.Required("_buttonMaxedOut", _buttonMaxedOut);
    fields.Required("_buttonEmpty", _buttonEmpty);
    fields("_buttonSubscribe", _buttonSubscribe);
    fields.Required("_requiredRankOverlay", _requiredRankOverlay);
    fields.Required("_textureRequiredRank", _textureRequiredRank);
    fields("_equipKey", _equipKey);
    fields("_equippedKey", _equippedKey);
    fields("_confirmPopupTitleKey", _confirmPopupTitleKey);
    fields("_confirmPopupContentKey", _confirmPopupContentKey);
    fields.Required("_buyPanel", _buyPanel);
    fields.Method("EquipBoost", &GearTemporaryBoostStore::EquipBoost);
    fields.Method("OnLocalize", &GearTemporaryBoostStore::OnLocalize);
}

void GearTemporaryBoostStore::OnCreate() {
    WindowView::OnCreate();
    if (_bundleDownloadStatus) {
        _bundleDownloadStatus->SetSelectedBundle(App::GearManager().Downloader());
        _bundleDownloadStatus->OnDownloadDone.Subscribe(this, &GearTemporaryBoostStore::InitIfBundleReady);
    }
    App::Bundles().BundleReady.Subscribe(this, &GearTemporaryBoostStore::OnBundleReady);
    // The list may have chosen its first boost before this window was made: its buy panel stays as that set it.
    if (!_currentData) _buyPanel->GetSceneObject().SetActive(false);
    // Both set the controls again for the item they were last set for.
    _buyPanel->Updated.Subscribe(this, [this] { UpdateBuyPanel(_currentBuyable, QUANTITY_TO_BUY); });
    App::User().RankChanged.Subscribe(this, [this](int, int) { UpdateBuyPanel(_currentBuyable, QUANTITY_TO_BUY); });
    App::Store().ItemBought.Subscribe(this, &GearTemporaryBoostStore::OnItemBought);
}

void GearTemporaryBoostStore::OnDestroy() {
    if (App::IsValid()) {
        App::User().RankChanged.UnsubscribeAll(this);
        App::Store().ItemBought.UnsubscribeAll(this);
        App::Bundles().BundleReady.UnsubscribeAll(this);
    }
    _buyPanel->Updated.UnsubscribeAll(this);
    if (_bundleDownloadStatus) _bundleDownloadStatus->OnDownloadDone.UnsubscribeAll(this);
}

void GearTemporaryBoostStore::OnEnable() {
    WindowView::OnEnable();
    GearManager& gears = App::GearManager();
    const bool cached = gears.IsBundleCached();
    if (_bundleDownloadStatus) _bundleDownloadStatus->GetSceneObject().SetActive(!cached);
    if (!cached) gears.Cache();
    if (!GearView::OfScene().Model().GetSceneObject().ActiveSelf()) InitGearView();
    InitIfBundleReady();
    // The boosts come with the gear's content rather than with the inventory: the window follows their own amounts.
    for (const Ref<TemporaryBoostData>& boost : gears.AllTemporaryBoosts()) {
        boost->LongAmountChanged.Subscribe(this, [this, boost](std::int64_t, std::int64_t) {
            if (boost) OnShownAmountChanged(*boost);
        });
    }
    OnLocalize();
}

void GearTemporaryBoostStore::OnDisable() {
    if (App::IsValid()) {
        for (const Ref<TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts())
            boost->LongAmountChanged.UnsubscribeAll(this);
    }
    WindowView::OnDisable();
}

void GearTemporaryBoostStore::OnShownAmountChanged(const TemporaryBoostData& boost) {
    if (_currentData == &boost) UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
}

void GearTemporaryBoostStore::OnBundleReady(const std::string& bundleName) {
    const std::vector<std::string> names = App::GearManager().DownloaderBundleNames();
    if (std::ranges::find(names, bundleName) != names.end()) InitIfBundleReady();
}

void GearTemporaryBoostStore::InitIfBundleReady() {
    // The model's routine runs on this window, which runs none while it is hidden; the next showing sets it up.
    if (!IsActiveAndEnabled() || !App::GearManager().IsBundleReady()) return;
    if (_bundleDownloadStatus) _bundleDownloadStatus->GetSceneObject().SetActive(false);
    InitGearView();
}

void GearTemporaryBoostStore::OnWillDismiss() {
    WindowView::OnWillDismiss();
    GearView::OfScene().ResetAllSlots();
}

void GearTemporaryBoostStore::InitGearView() {
    const Ref<GearStoreMain> main = Presenter(*this).WindowFactory().Get<GearStoreMain>();
    // The factory gives none only for a main window's template that lacks its view; the list still hears that the
    // stage is as ready as it will be.
    if (main) {
        StartRoutine(main->ShowModelDelayed());
        if (!main->IsCharacterInitialized()) {
            main->SetCharacterInitialized(true);
            main->Viewer().UpdateCharacterType();
        }
    }
    if (onGearViewReady) onGearViewReady();
}

void GearTemporaryBoostStore::OnPatternChanged(Ref<PatternData> selectedPattern) {
    if (selectedPattern != _currentData) {
        _currentData = selectedPattern;
        if (ClearWhenNothingChosen()) return;
        UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
        DressFigureAfresh();
        ApplyPatternToView(selectedPattern);
    }
    ShowBuyPanelOnlyInSeason();
}

void GearTemporaryBoostStore::OnDecalChanged(Ref<DecalData> selectedDecal) {
    if (selectedDecal != _currentData) {
        _currentData = selectedDecal;
        if (ClearWhenNothingChosen()) return;
        UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
        ShowBuyPanelOnlyInSeason();
        DressFigureAfresh();
        ApplyDecalToView(selectedDecal);
        return;
    }
    ShowBuyPanelOnlyInSeason();
}

void GearTemporaryBoostStore::ApplyPatternToView(const Ref<PatternData>& pattern) {
    GearView::OfScene().ApplyPattern(pattern);
}

void GearTemporaryBoostStore::ApplyDecalToView(const Ref<DecalData>& decal) {
    GearView::OfScene().ApplyDecal(decal);
}

bool GearTemporaryBoostStore::ClearWhenNothingChosen() {
    if (_currentData) return false;
    GearView::OfScene().ResetAllSlots();
    // With nothing chosen the controls are cleared, rather than left selling the boost chosen before.
    UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
    return true;
}

void GearTemporaryBoostStore::DressFigureAfresh() {
    // The figure is dressed afresh first, so that nothing of the boost shown before stays on a piece of gear that
    // this one leaves alone.
    GearView::OfScene().ResetAllSlots();
}

void GearTemporaryBoostStore::ShowBuyPanelOnlyInSeason() {
    if (!_currentData || !_currentData->Seasonal()) return;
    const TemporaryBoostsConfig& config = TemporaryBoostsConfig::Get();
    const std::string& id = _currentData->UniqueId();
    const bool inSeason = _currentData.As<DecalData>() ? config.IsDecalInDatesToBeSeasonal(id, TimeSpan::Zero())
                                                       : config.IsPatternInDatesToBeSeasonal(id, TimeSpan::Zero());
    _buyPanel->GetSceneObject().SetActive(inSeason);
}

void GearTemporaryBoostStore::UpdateBuyPanel(const Ref<store::BuyableItemData>& buyable, int /*quantity*/) {
    _currentBuyable = buyable;
    const Ref<TemporaryBoostData> boost = buyable.As<TemporaryBoostData>();
    if (!boost) {
        for (const Ref<SceneObject>& object :
             {Ref<SceneObject>(&_buyPanel->GetSceneObject()), Ref<SceneObject>(&_buttonEquip->GetSceneObject()),
              _requiredRankOverlay, _buttonMaxedOut, _buttonEmpty,
              Ref<SceneObject>(&_availableTitle->GetSceneObject())}) {
            object->SetActive(false);
        }
        _buyTitleRoot->SetActive(false);
        return;
    }
    OnLocalize();
    const GearManager& gears = App::GearManager();
    const pvp::Patent patent = App::User().Patent();
    const pvp::Patent required = boost->PatentRequired();
    const bool applied = boost == gears.CurrentAppliedDecal() || boost == gears.CurrentAppliedPattern();
    // Without a clock in place (the application not yet made, or gone) nothing has been validated: Get would answer
    // with the device's own clock.
    const bool valid = patent >= required && core::TrustedClock::IsSet() && core::TrustedClock::Get().Validated();
    const bool canTakeMore = boost->CanBuyApply(QUANTITY_TO_BUY);
    const std::int64_t amount = boost->Amount();
    _availableTitle->GetSceneObject().SetActive(true);
    _buyTitleRoot->SetActive(valid);
    _buyPanel->GetSceneObject().SetActive(valid && canTakeMore);
    // The price centred, as the boost's panel is laid out; bought once, not forced.
    if (valid) {
        _buyPanel->Set(Ref<store::IBuyable>(boost.Get()), 1, store::BuyPanel::Options::All, Alignment{0.5F, 0.5F}, 0,
                       false);
    }
    _buttonMaxedOut->SetActive(valid && !canTakeMore);
    _requiredRankOverlay->SetActive(patent < required);
    if (patent < required) _textureRequiredRank->SetTexture(menus::PatentUtil::GetPatentTexture(required));
    _buttonEmpty->SetActive(amount < 1 && !applied);
    _buttonEquip->GetSceneObject().SetActive(amount >= 1 || applied);
    _buttonEquip->SetInteractable(amount > 0 && !applied);
    _buttonEquipLabel->SetText(Localization::Get(applied ? _equippedKey : _equipKey));
    _isSelectedBoostEquipped = applied;
    // Every refresh keeps a seasonal boost unsold out of its season, not only a new choice and putting it on: else the
    // refresh that follows putting it on (its amount drops) or a purchase offers it for sale again.
    ShowBuyPanelOnlyInSeason();
}

void GearTemporaryBoostStore::OnLocalize() {
    _buyTitle->SetText(ToUpper(Localization::Format("BuyX", 1)));
    if (!_currentData) return;
    // A boost that has no cap says only how many there are: its cap is the largest integer, which the player would
    // otherwise read as "of 2,147,483,647".
    const std::int64_t cap = _currentData->LongMaxQuantity();
    _availableTitle->SetText(ToUpper(cap >= store::ConsumableItemData::DefaultMaxQuantity
                                         ? Localization::Format("AvailableX", _currentData->Amount())
                                         : Localization::Format("AvailableXOfY", _currentData->Amount(), cap)));
}

namespace {

bool IsShown(const Ref<SceneObject>& control) {
    return control && control->ActiveSelf();
}

}  // namespace

bool GearTemporaryBoostStore::IsBuyPanelVisible() const {
    return _buyPanel && IsShown(&_buyPanel->GetSceneObject());
}

bool GearTemporaryBoostStore::IsMaxedOutVisible() const {
    return IsShown(_buttonMaxedOut);
}

bool GearTemporaryBoostStore::IsEmptyVisible() const {
    return IsShown(_buttonEmpty);
}

bool GearTemporaryBoostStore::IsEquipVisible() const {
    return _buttonEquip && IsShown(&_buttonEquip->GetSceneObject()) && _buttonEquip->Interactable();
}

bool GearTemporaryBoostStore::IsEquippedVisible() const {
    return _buttonEquip && IsShown(&_buttonEquip->GetSceneObject()) && !_buttonEquip->Interactable();
}

bool GearTemporaryBoostStore::IsPatentRequiredVisible() const {
    return IsShown(_requiredRankOverlay);
}

bool GearTemporaryBoostStore::HasPatternEquipped() const {
    const Ref<PatternData> pattern = App::GearManager().CurrentAppliedPattern();
    return pattern && !IsExpired(*pattern);
}

bool GearTemporaryBoostStore::HasDecalEquipped() const {
    const Ref<DecalData> decal = App::GearManager().CurrentAppliedDecal();
    return decal && !IsExpired(*decal);
}

void GearTemporaryBoostStore::EquipBoost() {
    const GearManager& gears = App::GearManager();
    Ref<TemporaryBoostData> running;
    if (_currentData.As<PatternData>() && HasPatternEquipped()) running = gears.CurrentAppliedPattern();
    if (_currentData.As<DecalData>() && HasDecalEquipped()) running = gears.CurrentAppliedDecal();
    if (!running) return OnConfirmedEquipBoost();
    const Ref<menus::ConfirmPopup> popup = Presenter(*this).PopupFactory().Get<menus::ConfirmPopup>();
    popup->Show(Localization::Get(_confirmPopupTitleKey),
                Localization::Format(_confirmPopupContentKey, running->Title()), Guard(this, [this](bool confirmed) {
                    if (confirmed) OnConfirmedEquipBoost();
                }));
}

void GearTemporaryBoostStore::OnConfirmedEquipBoost() {
    if (const Ref<PatternData> pattern = _currentData.As<PatternData>()) {
        EquipPattern(pattern);
    } else if (const Ref<DecalData> decal = _currentData.As<DecalData>()) {
        EquipDecal(decal);
    }
}

void GearTemporaryBoostStore::EquipPattern(const Ref<PatternData>& data) {
    if (!data) return;
    _currentData = data;
    App::GearManager().EquipPattern(data);
    UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
}

void GearTemporaryBoostStore::EquipDecal(const Ref<DecalData>& data) {
    if (!data) return;
    _currentData = data;
    App::GearManager().EquipDecal(data);
    UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
}

void GearTemporaryBoostStore::OnUpdate() {
    GearManager& gears = App::GearManager();
    if (_isSelectedBoostEquipped && _currentData && IsExpired(*_currentData)) {
        if (_currentData == gears.CurrentAppliedPattern()) {
            gears.SetCurrentAppliedPattern(nullptr);
            UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
        } else if (_currentData == gears.CurrentAppliedDecal()) {
            gears.SetCurrentAppliedDecal(nullptr);
            UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
        }
    }
    if (!gears.IsBundleReady()) gears.Request();
}

void GearTemporaryBoostStore::OnItemBought(store::IBuyable& item, int amount, store::Currency currency) {
    const auto* boost = dynamic_cast<TemporaryBoostData*>(&item);
    if (!boost) return;
    LogPurchaseEvent(*boost, amount, currency);
    UpdateBuyPanel(_currentData, QUANTITY_TO_BUY);
}

void GearTemporaryBoostStore::LogPurchaseEvent(const TemporaryBoostData& buyable, int amount, store::Currency curType) {
    analytics::Parameters parameters{{"type", dynamic_cast<const DecalData*>(&buyable) ? "DecalData" : "PatternData"},
                                     {"currency", curType},
                                     {"amount", amount}};
    switch (curType) {
        case store::Currency::Soft: parameters["softCurrencyCost"] = buyable.SoftCurrencyCost(); break;
        case store::Currency::Hard: parameters["hardCurrencyCost"] = buyable.HardCurrencyCost(); break;
        case store::Currency::PVP: parameters["pvpCurrencyCost"] = buyable.PVPCurrencyCost(); break;
        case store::Currency::Generic:
            if (const auto cost = buyable.GenericCurrencyCost()) parameters["genericCurrencyCost"] = cost->cost;
            break;
        default: break;
    }
    analytics::Parameters properties;
    const std::vector<Ref<const TemporaryBoostData>> bought{&buyable};
    analytics::TemporaryBoostAnalytics::AddTemporaryBoostToAnalyticsDict(properties, &bought);
    analytics::Analytics::ToolsAnalytics().SetUserProperties(properties);
    analytics::Analytics::ToolsAnalytics().LogEvent("TemporaryBoostStorePurchaseSuccess", parameters, false);
}

// The screen

GearStorePatternsScreenViewController::GearStorePatternsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::GearStorePatterns, input),
      _store(AddWindow<GearTemporaryBoostStore>()),
      _storeView(AddWindow<NewGearTemporaryBoostStoreView>()) {
    AddWindow<GearStoreViewer>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(menus::MiniCardPosition::TopMid, false);
    const Ref<GearPlayerInfoView> panel = AddWindow<GearPlayerInfoView>();
    AddViewController(std::make_shared<GearPlayerInfoViewController>(input, panel, SourceScreen::PatternAndDecalStore));
    AddTopBar(app::GameMode::PVP);
}

GearStorePatternsScreenViewController::~GearStorePatternsScreenViewController() = default;

void GearStorePatternsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    Tracked* owner = _lifeline.get();
    _storeView->PatternChanged.UnsubscribeAll(owner);
    _storeView->DecalChanged.UnsubscribeAll(owner);
    _storeView->PatternChanged.Subscribe(
        owner, [store = _store](Ref<PatternData> pattern) { store->OnPatternChanged(pattern); });
    _storeView->DecalChanged.Subscribe(owner, [store = _store](Ref<DecalData> decal) { store->OnDecalChanged(decal); });
    SetCurrentSelectedTabFromType(_tab);
    // While the game quits the screen is not dismissed, so this listener stays on the manager, which outlives the
    // screen's windows.
    App::GearManager().OnBoostChanged.Subscribe(owner,
                                                [view = _storeView](Ref<PatternData> pattern, Ref<DecalData> decal) {
                                                    if (view) view->SetEquippedBoosts(pattern, decal);
                                                });
}

void GearStorePatternsScreenViewController::SetCurrentSelectedTabFromType(TemporaryBoostType type) {
    _tab = type;
    // Kept without a known case: other screens ask the controller they hold for a tab, and might do so after its
    // windows have gone; the tab is then kept for the next presenting.
    if (!_store || !_storeView) return;
    // The older store's view, once ready, is put on the tab asked for rather than handed to ShowPatterns: a screen
    // opened on the decals would otherwise turn to the patterns as soon as that view is ready. For the same reason the
    // tab asked for before the screen is presented (the arena's loadout asks first) is the one shown on presenting.
    _store->onGearViewReady = [view = _storeView, type] { view->WaitSetCurrentSelectedTabFromType(type, nullptr); };
    _storeView->WaitSetCurrentSelectedTabFromType(type, nullptr);
}

void GearStorePatternsScreenViewController::OnDismiss() {
    Tracked* owner = _lifeline.get();
    // A screen is dismissed while its windows stand: the presenter dismisses the one shown as its scene goes, before
    // the scene's references empty.
    _storeView->PatternChanged.UnsubscribeAll(owner);
    _storeView->DecalChanged.UnsubscribeAll(owner);
    if (App::IsValid()) App::GearManager().OnBoostChanged.UnsubscribeAll(owner);
    _store->onGearViewReady = {};
    MenuScreenViewController::OnDismiss();
}

}  // namespace karvex::gear
