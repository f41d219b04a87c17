#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/windows/window_view.h"
#include "game/gear/gear_types.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace karvex
namespace karvex::store {
class BuyableItemData;
class BuyPanel;
class IBuyable;
}  // namespace karvex::store
namespace karvex::menus {
class ConfirmPopup;
}
namespace karvex::weapons {
class Params;
}

namespace karvex::bundles {
class BundleDownloadStatusView;
}

namespace karvex::gear {

class MovingTextEffect;
class SeasonalTemporaryBoostEffect;

KARVEX_ENUM(TemporaryBoostType, Pattern = 0, Decal = 1);

class ITemporaryBoostListItem {
public:
    virtual ~ITemporaryBoostListItem() = default;
    virtual std::string DisplayedAmountAvailableText() const = 0;
};

/// One boost of the list: its picture, name, bonus, duration, amount, and for a seasonal boost its countdown. `TData`
/// is the kind of boost that the list holds.
template <class TData>
class TemporaryBoostListItem : public Component, public ITemporaryBoostListItem {
public:
    void Describe(Fields& fields) override;

    const Ref<TData>& Data() const { return _data; }
    void SetData(const Ref<TData>& data);
    std::string DisplayedAmountAvailableText() const override;
    bool IsSelected() const { return _isSelected; }
    void SetSelected(bool selected);
    void SetTexture(const Ref<Texture>& texture, Color colour);
    /// Given handlers replace the stored ones; missing ones leave them.
    void SetItemInfo(const std::string& description, TimeSpan durationInfo, const std::string& boostName,
                     std::function<void(const std::string&)> onSeasonalPDDestroyed = {},
                     std::function<void(const Ref<TData>&)> onSeasonalPatternOrDecalDestroyedModifyStoreButton = {});
    void SetAmount();
    void SetEquipped(bool isEquipped);
    Button& GetButton() const { return *_button; }
    void StartSeasonalAnimation();
    void StopSeasonalAnimation();
    void OnLocalize();
    /// The season's end, or the latest date for a boost out of season. The tests read it to check what the countdown
    /// counts to.
    DateTime End() const { return _end; }

private:
    void OnEnable() override;
    void OnUpdate() override;

    Ref<Image> _texture;
    // The ordinary entry has no clock, shine, countdown nor limited-time label, only the seasonal one: each use checks.
    Ref<Image> _clock;
    Ref<Label> _boostNameText;
    Ref<Label> _amountAvailableText;
    Ref<Label> _text;
    Ref<Label> _duration;
    Ref<Image> _highlight;
    Ref<SceneObject> _equipped;
    Ref<Button> _button;
    Ref<SeasonalTemporaryBoostEffect> _seasonalEffect;
    Ref<Label> _remainingSeasonalTime;
    Ref<MovingTextEffect> _textEffect;
    Ref<Label> _limitedTimeOffer;
    bool _isSelected = false;
    DateTime _end = DateTime::MaxValue();
    Ref<TData> _data;
    bool _stopUpdating = false;

public:
    /// Told when the entry removes itself, and when its boost's season ended.
    std::function<void(const std::string&)> OnSeasonalPatternOrDecalDestroyedModifyList = [](const std::string&) {};
    std::function<void(const Ref<TData>&)> OnSeasonalPatternOrDecalDestroyedModifyStoreButton = [](const Ref<TData>&) {
    };
};

/// An entry of the patterns' list; it adds nothing to the entry.
class PatternListItem final : public TemporaryBoostListItem<PatternData> {};

/// An entry of the decals' list; it adds nothing to the entry.
class DecalListItem final : public TemporaryBoostListItem<DecalData> {};

/// The scrolling list of one kind of boost: in-season boosts first, by the time their season has left. Its entries show
/// each boost's own description. `TItem` is the list's entry, `TData` the kind of boost.
template <class TItem, class TData>
class TemporaryBoostMenuView : public Component {
public:
    void Describe(Fields& fields) override;

    virtual std::vector<Ref<TData>> GetItemsData() const = 0;
    /// Fills only once.
    void PopulateScrollView();
    bool SelectItem(int index);
    void ClearSelection() { SelectItem(-1); }
    int FindIndex(const TData* boost) const;
    void SelectAndScrollToItem(const Ref<TData>& boost);
    void ScrollUntilVisible(float duration);
    void SetEquippedItem(const TData* boost);
    void CreateIfNew(const Ref<TData>& boost);
    void SetItemAmount(const TData* boost);
    Ref<TData> SelectedItem() const { return _selectedItem; }
    ITemporaryBoostListItem* SelectedBoostListItem() const;
    const std::vector<Ref<TItem>>& ItemInstances() const { return _itemInstances; }
    int SelectedIndex() const { return _selectedIndex; }

    /// Every bonus of the boost on one line, "+20% Damage / +50% Respawn"; empty without any.
    static std::string GetSeasonalItemDescription(const TemporaryBoostData& boost);

private:
    Ref<TItem> AddItem(const Ref<TData>& boost, Transform& parent);
    void SetupTemporaryBoostDataOnTemplate(TItem& item, const Ref<TData>& boost);
    /// Both add the entry under `parent`, the scroll's content, whose children are the list's entries in order.
    void CreateIfNewSeasonal(const Ref<TData>& boost, Transform& parent);
    void CreateIfNewNonSeasonal(const Ref<TData>& boost, Transform& parent);
    void ApplyOnItemChangeWhenPatternOrDecalExpire(const Ref<TData>& boost);
    /// Forgets the entry whose season ended and which removed itself. It is handed the entry rather than its boost's
    /// id: another entry of the same boost, or one still applied, must stay listed.
    void OnSeasonalPatternOrDecalExpired(const TItem* item);

    Ref<ScrollView> _scrollRect;
    Ref<SceneObject> _listItemTemplate;
    Ref<SceneObject> _listItemSeasonalTemplate;
    TemporaryBoostBonusLocalizationKeys _temporaryBoostBonusLocalizationKeys;
    int _selectedIndex = -1;
    Ref<TData> _selectedItem;
    std::vector<Ref<TItem>> _itemInstances;

public:
    /// On every change of the selection, with the selected boost or none.
    Signal<Ref<TData>> ItemChanged;
};

class PatternsMenuView final : public TemporaryBoostMenuView<PatternListItem, PatternData> {
public:
    std::vector<Ref<PatternData>> GetItemsData() const override;
};

class DecalsMenuView final : public TemporaryBoostMenuView<DecalListItem, DecalData> {
public:
    std::vector<Ref<DecalData>> GetItemsData() const override;
};

/// A tab button that shows whether it is the open tab.
class SelectableTabButtonView : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateSelectedState(bool isSelected);
    bool IsSelected() const { return _isSelected; }

private:
    void OnCreate() override;

    float _notSelectedTextAlpha = 0.5F;
    Ref<Button> _button;
    Ref<Label> _text;
    Ref<SceneObject> _selectedBackground;
    Ref<SceneObject> _notSelectedBackground;
    bool _isSelected = false;

public:
    /// A signal may be raised with no handler at all, so it starts with none rather than an empty one; the button's
    /// click handler is held with this view as owner and goes when it is destroyed.
    Signal<> Click;
};

/// One row of the comparison: the value with the applied boosts, and what the selected boost would change.
class StatsView : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(float currentValue, bool isCurrentValueBoosted, float delta, const std::string& customCurrentValueStr,
              const std::string& customDeltaStr);
    bool IsCurrentValueHighlighted() const;
    bool IsDeltaVisible() const;
    const std::string& CurrentValueShown() const;
    const std::string& DeltaShown() const;
    /// The picture beside the change: the positive or the negative one.
    const Sprite& DeltaIconShown() const;
    void OnLocalize();

private:
    void OnEnable() override { OnLocalize(); }

    Color _neutralColor = Color::White;
    Color _positiveColor = Color::Green;
    Color _negativeColor = Color::Red;
    Sprite _positiveSprite = "arrow-up-bold";
    Sprite _negativeSprite = "arrow-down-bold";
    std::string _labelLocalizationKey;
    Ref<Label> _labelText;
    Ref<Label> _currentValueText;
    Ref<SceneObject> _deltaWrapper;
    Ref<Label> _deltaValueText;
    Ref<Image> _icon;
};

/// Damage, defence points, fire rate and respawn, with the applied boosts and the selected one.
class StatsListView : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateValues(const Ref<TemporaryBoostData>& equippedPattern, const Ref<TemporaryBoostData>& equippedDecal,
                      const Ref<TemporaryBoostData>& selectedBoost);
    void UpdateDamageStats(const Ref<TemporaryBoostData>& equippedPattern, const Ref<TemporaryBoostData>& equippedDecal,
                           const Ref<TemporaryBoostData>& selectedBoost, const weapons::Params& currentWeaponParams);
    void UpdateDefenseStats(const Ref<TemporaryBoostData>& equippedDecal,
                            const Ref<TemporaryBoostData>& equippedPattern,
                            const Ref<TemporaryBoostData>& selectedBoost, float baseGearRating);
    void UpdateFireRateStats(const Ref<TemporaryBoostData>& equippedPattern,
                             const Ref<TemporaryBoostData>& equippedDecal,
                             const Ref<TemporaryBoostData>& selectedBoost);
    void UpdateRespawnStats(const Ref<TemporaryBoostData>& equippedDecal,
                            const Ref<TemporaryBoostData>& equippedPattern,
                            const Ref<TemporaryBoostData>& selectedBoost);

    StatsView& Damage() const { return *_damageDeltaView; }
    StatsView& Defense() const { return *_defenseDeltaView; }
    StatsView& FireRate() const { return *_fireRateDeltaView; }
    StatsView& Respawn() const { return *_respawnDeltaView; }
    bool IsDamageValueHighlighted() const { return _damageDeltaView->IsCurrentValueHighlighted(); }
    bool IsDefenseValueHighlighted() const { return _defenseDeltaView->IsCurrentValueHighlighted(); }
    bool IsFireRateValueHighlighted() const { return _fireRateDeltaView->IsCurrentValueHighlighted(); }
    bool IsRespawnValueHighlighted() const { return _respawnDeltaView->IsCurrentValueHighlighted(); }
    bool IsDamageDeltaVisible() const { return _damageDeltaView->IsDeltaVisible(); }
    bool IsDefenseDeltaVisible() const { return _defenseDeltaView->IsDeltaVisible(); }
    bool IsFireRateDeltaVisible() const { return _fireRateDeltaView->IsDeltaVisible(); }
    bool IsRespawnDeltaVisible() const { return _respawnDeltaView->IsDeltaVisible(); }

private:
    Ref<StatsView> _damageDeltaView;
    Ref<StatsView> _defenseDeltaView;
    Ref<StatsView> _fireRateDeltaView;
    Ref<StatsView> _respawnDeltaView;
};

/// The selected boost: name, amount, bonus, duration, whether it is applied, and the comparison.
class BoostInfoView : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateValues(const Ref<TemporaryBoostData>& equippedPattern, const Ref<TemporaryBoostData>& equippedDecal,
                      const Ref<TemporaryBoostData>& selectedBoost);
    void OnLocalize();
    StatsListView& Stats() const { return *_statsListView; }
    const std::string& BoostNameShown() const;
    bool IsEquippedBadgeVisible() const;
    bool IsDamageValueHighlighted() const { return _statsListView->IsDamageValueHighlighted(); }
    bool IsDefenseValueHighlighted() const { return _statsListView->IsDefenseValueHighlighted(); }
    bool IsFireRateValueHighlighted() const { return _statsListView->IsFireRateValueHighlighted(); }
    bool IsRespawnValueHighlighted() const { return _statsListView->IsRespawnValueHighlighted(); }
    bool IsDamageDeltaVisible() const { return _statsListView->IsDamageDeltaVisible(); }
    bool IsDefenseDeltaVisible() const { return _statsListView->IsDefenseDeltaVisible(); }
    bool IsFireRateDeltaVisible() const { return _statsListView->IsFireRateDeltaVisible(); }
    bool IsRespawnDeltaVisible() const { return _statsListView->IsRespawnDeltaVisible(); }

private:
    void OnEnable() override { OnLocalize(); }

    Ref<Label> _boostName;
    Ref<Label> _amountAvailableText;
    Ref<SceneObject> _equippedBadge;
    Ref<MovingTextEffect> _bonusText;
    Ref<Label> _durationText;
    TemporaryBoostBonusLocalizationKeys _temporaryBoostBonusLocalizationKeys;
    Ref<StatsListView> _statsListView;
    Ref<TemporaryBoostData> _selectedBoost;
};

/// The two tabs of patterns and decals with the details of the selected boost.
class NewGearTemporaryBoostStoreView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void WaitSetCurrentSelectedTabFromType(TemporaryBoostType type, const Ref<TemporaryBoostData>& selectedBoost);
    void SelectBoost(const Ref<TemporaryBoostData>& boost);
    void ToPatternsTab();
    void ToDecalsTab();
    void SetEquippedBoosts(const Ref<PatternData>& newPattern, const Ref<DecalData>& newDecal);
    Ref<TemporaryBoostData> SelectedBoost() const;
    ITemporaryBoostListItem* SelectedBoostListItem() const;
    PatternsMenuView& Patterns() const { return *_patternsMenuView; }
    DecalsMenuView& Decals() const { return *_decalsMenuView; }
    BoostInfoView& Info() const { return *_boostInfoView; }
    /// Whether the two lists have been filled, which waits for the gear's content; the tests wait on it before they
    /// choose a boost.
    bool IsInitialised() const { return _listsInitialised; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnBundleReady(const std::string& bundleName);
    void InitialiseLists();
    void OnPatternSelected(Ref<TemporaryBoostData> pattern);
    void OnDecalSelected(Ref<TemporaryBoostData> decal);
    /// Only temporary boosts count.
    void OnItemAmountChanged(core::ItemData& item, int previousAmount, int newAmount);
    void OnAmountChanged(TemporaryBoostData& boost, int newAmount);
    Routine OpenTab(TemporaryBoostType type, Ref<TemporaryBoostData> selectedBoost);

    Ref<SelectableTabButtonView> _patternsButtonView;
    Ref<PatternsMenuView> _patternsMenuView;
    Ref<SelectableTabButtonView> _decalsButtonView;
    Ref<DecalsMenuView> _decalsMenuView;
    Ref<BoostInfoView> _boostInfoView;

public:
    Signal<Ref<PatternData>> PatternChanged;
    Signal<Ref<DecalData>> DecalChanged;

private:
    bool _listsInitialised = false;
};

/// Shows the selected boost on the figure, and sells and applies it.
/// The stage, the main window and the confirmation popup are found where they live (the scene, the presenter's
/// window and popup factories): each is made from a template of its own, and a template's references reach only into
/// itself. The equip button's text is its own label, held beside the button.
class GearTemporaryBoostStore : public ui::WindowView {
public:
    static constexpr int QUANTITY_TO_BUY = 1;

    void Describe(Fields& fields) override;

    void OnPatternChanged(Ref<PatternData> selectedPattern);
    void OnDecalChanged(Ref<DecalData> selectedDecal);
    void EquipBoost();
    /// Puts the boost on without asking, and shows it.
    void EquipPattern(const Ref<PatternData>& data);
    void EquipDecal(const Ref<DecalData>& data);
    bool HasPatternEquipped() const;
    bool HasDecalEquipped() const;
    const Ref<TemporaryBoostData>& CurrentData() const { return _currentData; }
    void ApplyPatternToView(const Ref<PatternData>& pattern);
    void ApplyDecalToView(const Ref<DecalData>& decal);

    // What the controls show, each false for a control that is missing; no game logic reads them.
    bool IsBuyPanelVisible() const;
    bool IsMaxedOutVisible() const;
    bool IsEmptyVisible() const;
    /// Shown and taking a tap.
    bool IsEquipVisible() const;
    /// Shown greyed, as the boost already applied.
    bool IsEquippedVisible() const;
    bool IsPatentRequiredVisible() const;
    /// The window writes no log: this does nothing.
    void Log(std::string_view /*msg*/) const {}

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnWillDismiss() override;
    void OnDestroy() override;
    void OnUpdate() override;

    /// With nothing chosen, puts the figure back in its own gear, clears the controls and answers true.
    bool ClearWhenNothingChosen();
    void DressFigureAfresh();
    /// A seasonal boost is sold only in its season.
    void ShowBuyPanelOnlyInSeason();
    /// Every check uses `QUANTITY_TO_BUY`: the quantity given is not read.
    void UpdateBuyPanel(const Ref<store::BuyableItemData>& buyable, int quantity);
    void OnLocalize();
    void OnConfirmedEquipBoost();
    void InitGearView();
    void InitIfBundleReady();
    void OnBundleReady(const std::string& bundleName);
    void OnShownAmountChanged(const TemporaryBoostData& boost);
    void OnItemBought(store::IBuyable& item, int amount, store::Currency currency);
    static void LogPurchaseEvent(const TemporaryBoostData& buyable, int amount, store::Currency curType);

    /// The window's template has no download status of its own: each use checks.
    Ref<bundles::BundleDownloadStatusView> _bundleDownloadStatus;
    Ref<SceneObject> _buyTitleRoot;
    Ref<Label> _buyTitle;
    Ref<Label> _availableTitle;
    Ref<Button> _buttonEquip;
    Ref<Label> _buttonEquipLabel;
    Ref<SceneObject> _buttonMaxedOut;
    Ref<SceneObject> _buttonEmpty;
    /// An editor reference that nothing here reads.
    Ref<Button> _buttonSubscribe;
    Ref<SceneObject> _requiredRankOverlay;
    Ref<Image> _textureRequiredRank;
    std::string _equipKey = "GearBoostApply";
    std::string _equippedKey = "GearBoostApplied";
    std::string _confirmPopupTitleKey = "GearBoostReplaceTitle";
    std::string _confirmPopupContentKey = "GearBoostReplaceContent";
    /// The template's reference rather than a search of the children at creation: the list may hand this window its
    /// first boost before the window's creation has run (a hidden object is created at its first activation), and the
    /// panel must be there for it.
    Ref<store::BuyPanel> _buyPanel;
    Ref<TemporaryBoostData> _currentData;

public:
    std::function<void()> onGearViewReady;

private:
    bool _isSelectedBoostEquipped = false;
    Ref<store::BuyableItemData> _currentBuyable;
};

/// The patterns and decals: the two lists with the details, the figure that shows the choice, and the player's panel.
class GearStorePatternsScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit GearStorePatternsScreenViewController(const ui::ScreenViewControllerInput& input);
    ~GearStorePatternsScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// The tab that the screen shows, now and when it is next presented; the patterns' unless told.
    void SetCurrentSelectedTabFromType(TemporaryBoostType type);
    void ShowPatterns() { SetCurrentSelectedTabFromType(TemporaryBoostType::Pattern); }

private:
    Ref<GearTemporaryBoostStore> _store;
    Ref<NewGearTemporaryBoostStoreView> _storeView;
    TemporaryBoostType _tab = TemporaryBoostType::Pattern;
    std::shared_ptr<Tracked> _lifeline = std::make_shared<Tracked>();
};

}  // namespace karvex::gear
