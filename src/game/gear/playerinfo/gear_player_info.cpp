#include "game/gear/playerinfo/gear_player_info.h"

#include <algorithm>
#include "game/bundles/composite_bundle_downloader.h"
#include "game/gear/store/boost_widgets.h"
#include "game/pvp/boosts/temporary_boosts_config.h"

#include "base/strings.h"
#include "engine/render/material.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundle_downloader.h"
#include "game/gear/gear_manager.h"
#include "game/gear/playerinfo/mod_gear_rating_popup.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menus_screen.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/model/mod_slots.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearPlayerInfoModItem);
KARVEX_COMPONENT(GearPlayerInfoModView);
KARVEX_COMPONENT(GearPlayerInfoTemporaryBoostItem);
KARVEX_COMPONENT(GearPlayerInfoView);

using core::SetActive;
using localization::Localization;
using mods::AllModIconBgs;
using mods::ModSlotStatus;

namespace {

constexpr float CooldownInterval = 1;

/// None without the mod manager (a panel shown outside the game): the slots then keep the pictures they were made
/// with.
const mods::ModBgTextures* Backgrounds() {
    mods::ModManager* manager = app::Holdings::Find<mods::ModManager>();
    return manager ? &manager->ModAssets().ModBgTextures() : nullptr;
}

float UsedShare(double total, double remaining) {
    // Something without a duration is used up: no share of nothing to divide by.
    if (total <= 0) return 1;
    return static_cast<float>(std::clamp((total - remaining) / total, 0.0, 1.0));
}

}  // namespace

// One mod slot

void GearPlayerInfoModItem::Describe(Fields& fields) {
    fields.Required("bg", _bg);
    fields.Required("icon", _icon);
    fields.Required("cooldown", _cooldown);
    fields.Required("label", _label);
    fields.Required("redLock", _redLock);
    fields.Required("button", _button);
    fields.Method("SetupCooldown", &GearPlayerInfoModItem::SetupCooldown);
    fields.Method("UpdateCooldown", &GearPlayerInfoModItem::UpdateCooldown);
}

void GearPlayerInfoModItem::OnEnable() {
    _button->Clicked.Subscribe(this, &GearPlayerInfoModItem::OnButtonClick);
    SetupCooldown();
}

void GearPlayerInfoModItem::OnDisable() {
    _button->Clicked.UnsubscribeAll(this);
    CancelInvoke("UpdateCooldown");
}

void GearPlayerInfoModItem::OnButtonClick() {
    Click(*this);
}

void GearPlayerInfoModItem::SetupCooldown() {
    if (!_modSlot || _modSlot->SlotStatus() != ModSlotStatus::Equipped || !_modSlot->ModItem()) return;
    if (_modSlot->ModItem()->ModType() != mods::ModType::Temporary) return;
    UpdateCooldown();
    // Enabling and equipping both set it up: one repeating update, not one for each.
    CancelInvoke("UpdateCooldown");
    InvokeRepeating("UpdateCooldown", CooldownInterval, CooldownInterval);
}

void GearPlayerInfoModItem::SetModSlot(mods::ModSlot* modSlot) {
    CancelInvoke("UpdateCooldown");
    _modSlot = modSlot;
    SetActive(_label, false);
    SetActive(_redLock, false);
    SetActive(_cooldown, false);
    SetActive(_icon, false);
    // Given no slot, the item is left blank rather than reading one.
    if (!_modSlot) return;
    switch (_modSlot->SlotStatus()) {
        case ModSlotStatus::Locked: SetAsLocked(); return;
        case ModSlotStatus::Empty: SetAsEmpty(); return;
        case ModSlotStatus::Equipped: SetAsEquipped(); return;
    }
}

void GearPlayerInfoModItem::SetAsEquipped() {
    const mods::ModItemPtr& mod = _modSlot->ModItem();
    // A slot said to be equipped whose mod is gone shows as empty rather than with another's picture.
    if (!mod) {
        SetAsEmpty();
        return;
    }
    const mods::ModBgTextures* backgrounds = Backgrounds();
    if (backgrounds) backgrounds->SetModUiIcon(_icon, *mod);
    SetActive(_icon, true);
    if (mod->ModType() == mods::ModType::Upgradable) {
        if (backgrounds) backgrounds->SetModUiBg(_bg, AllModIconBgs::OwnedUpg);
        return;
    }
    if (backgrounds) backgrounds->SetModUiBg(_bg, AllModIconBgs::OwnedTemp);
    SetupCooldown();
    SetActive(_cooldown, true);
}

void GearPlayerInfoModItem::SetAsLocked() {
    if (const mods::ModBgTextures* backgrounds = Backgrounds()) backgrounds->SetModUiBg(_bg, AllModIconBgs::Empty);
    SetActive(_redLock, true);
    // Defense points are grouped wherever the game writes them: a threshold may pass 999.
    _label->SetText(Localization::Format("ModSlotRequiredDefensePointsIconText",
                                         localization::Number(_modSlot->UnlockThreshold())));
    SetActive(_label, true);
}

void GearPlayerInfoModItem::SetAsEmpty() {
    if (const mods::ModBgTextures* backgrounds = Backgrounds()) backgrounds->SetModUiBg(_bg, AllModIconBgs::Empty);
}

void GearPlayerInfoModItem::UpdateCooldown() {
    if (!_modSlot || !_modSlot->ModItem()) {
        CancelInvoke("UpdateCooldown");
        return;
    }
    const mods::ModItem& mod = *_modSlot->ModItem();
    _cooldown->SetFillAmount(UsedShare(mod.TotalDuration().TotalSeconds(), mod.RemaningTime().TotalSeconds()));
}

// The row of slots

void GearPlayerInfoModView::Describe(Fields& fields) {
    fields.Required("modsView", _modsView);
    fields.Required("modItemTemplate", _modItemTemplate);
}

void GearPlayerInfoModView::OnEnable() {
    mods::ModManager* manager = app::Holdings::Find<mods::ModManager>();
    if (!app::App::AllowMods() || !manager || !manager->IsCached()) {
        GetSceneObject().SetActive(false);
        return;
    }
    // The row listens once, however it came to be enabled again: a second handler would fill it twice a change.
    manager->EquippedModChanged.UnsubscribeAll(this);
    manager->AvailableSlotsChanged.UnsubscribeAll(this);
    manager->EquippedModChanged.Subscribe(this, &GearPlayerInfoModView::UpdateModList);
    manager->AvailableSlotsChanged.Subscribe(this, &GearPlayerInfoModView::UpdateModList);
    UpdateModList();
}

void GearPlayerInfoModView::OnDisable() {
    if (!app::App::IsValid()) return;
    if (mods::ModManager* manager = app::Holdings::Find<mods::ModManager>()) {
        manager->EquippedModChanged.UnsubscribeAll(this);
        manager->AvailableSlotsChanged.UnsubscribeAll(this);
    }
}

void GearPlayerInfoModView::UpdateModList() {
    mods::ModSlotInfoList& slots = app::Holdings::Find<mods::ModManager>()->ModSlotListContainer();
    for (int index = 0; index < slots.MaxModSlots(); ++index) {
        if (index >= static_cast<int>(_modItemList.size())) {
            const Ref<GearPlayerInfoModItem> item = Instantiate(_modItemTemplate, _modsView->GetTransform());
            item->Click.Subscribe(this, &GearPlayerInfoModView::OnItemClick);
            _modItemList.push_back(item);
        }
        _modItemList[index]->SetModSlot(&slots.GetSlot(index));
    }
}

void GearPlayerInfoModView::OnItemClick(GearPlayerInfoModItem& item) {
    const mods::ModSlot* slot = item.ModSlot();
    if (slot->SlotStatus() == ModSlotStatus::Locked) {
        // Grouped as the slot's own label writes the threshold.
        ShowPopup(
            Localization::Format("GearModPopupDefensePointsLocked", localization::Number(slot->UnlockThreshold())));
        return;
    }
    UnlockedModClicked();
}

// One applied boost

void GearPlayerInfoTemporaryBoostItem::Describe(Fields& fields) {
    fields.Required("icon", _icon);
    fields.Required("cooldown", _cooldown);
    fields.Required("seasonalTemporaryBoostEffect", _seasonalTemporaryBoostEffect);
    fields.Required("remainingTimeText", _remainingTimeText);
    fields.Required("remainingTimeContainer", _remainingTimeContainer);
    fields("commonDecalMaterial", _commonDecalMaterial);
    fields.Method("UpdateCooldown", &GearPlayerInfoTemporaryBoostItem::UpdateCooldown);
}

void GearPlayerInfoTemporaryBoostItem::OnEnable() {
    UpdateCooldown();
    // One repeating update, whatever was left of the last one.
    CancelInvoke("UpdateCooldown");
    InvokeRepeating("UpdateCooldown", CooldownInterval, CooldownInterval);
    UpdateSeasonalHighlight();
}

void GearPlayerInfoTemporaryBoostItem::UpdateSeasonalHighlight() {
    // A seasonal boost within its season, lengthened by its own duration, keeps shining; any other does not, also when
    // the slot is enabled again: starting the effect then for whatever the slot holds would light a common boost.
    const bool shines =
        _boostData && _boostData->Seasonal() &&
        pvp::TemporaryBoostsConfig::Get().CanTemporaryBoostBeShown(_boostData->UniqueId(), _boostData->Duration());
    // The highlight is an object of its own, kept hidden while the slot does not shine: it moves only while shown.
    _seasonalTemporaryBoostEffect->GetSceneObject().SetActive(shines);
    if (!shines) {
        _seasonalTemporaryBoostEffect->StopEffect();
    } else if (!_seasonalTemporaryBoostEffect->IsRunning() && GetSceneObject().ActiveInHierarchy()) {
        StartRoutine(_seasonalTemporaryBoostEffect->StartEffect());
    }
}

void GearPlayerInfoTemporaryBoostItem::OnDisable() {
    CancelInvoke("UpdateCooldown");
    _seasonalTemporaryBoostEffect->StopEffect();
}

void GearPlayerInfoTemporaryBoostItem::SetTemporaryBoost(const Ref<TemporaryBoostData>& data) {
    _boostData = data;
    if (data) {
        _icon->SetTexture(data->GetTexture());
        _icon->SetColor(data->Color());
    }
    if (data) UpdateCooldown();
    // UpdateCooldown may have emptied the slot when the boost has run out.
    const bool hasBoost = _boostData != nullptr;
    SetActive(_icon, hasBoost);
    UpdateSeasonalHighlight();
    SetActive(_cooldown, hasBoost);
    SetActive(_remainingTimeContainer, hasBoost);
    if (!hasBoost) return;
    if (_boostData.As<DecalData>()) {
        if (_boostData->Seasonal()) {
            _icon->SetColor(Color::White);
            _icon->SetMaterial(nullptr);
        } else {
            _icon->SetMaterial(_commonDecalMaterial);
        }
    }
}

void GearPlayerInfoTemporaryBoostItem::UpdateCooldown() {
    if (!_boostData) return;
    const double remaining = (_boostData->ExpiresAt() - core::TrustedClock::UtcNow()).TotalSeconds();
    const double total = _boostData->Duration().TotalSeconds();
    _cooldown->SetFillAmount(UsedShare(total, remaining));
    // A boost that has run out is taken off just below; until then its text reads no time rather than a negative one.
    _remainingTimeText->SetText(
        ToUpper(ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(std::max(remaining, 0.0)))));
    if (remaining <= 0) SetTemporaryBoost(nullptr);
}

// The panel

void GearPlayerInfoView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("tween", _tween);
    fields.Required("gearRating", _gearRating);
    fields.Required("currentModNumber", _currentModNumber);
    fields.Required("modsView", _modsView);
    fields.Required("currentPatternItem", _currentPatternItem);
    fields.Required("currentDecalItem", _currentDecalItem);
    fields("defensePointsKey", _defensePointsKey);
    fields("availableModSlotsKey", _availableModSlotsKey);
}

Signal<>& GearPlayerInfoView::UnlockedModClicked() {
    return _modsView->UnlockedModClicked;
}

Signal<std::string>& GearPlayerInfoView::ShowPopup() {
    return _modsView->ShowPopup;
}

void GearPlayerInfoView::OnEnable() {
    WindowView::OnEnable();
    // The gear and mod managers are the running game's; a panel shown outside it has neither, and keeps the texts and
    // slots its template gives it, as the mod slots keep their pictures.
    GearManager* gear = app::Holdings::Find<GearManager>();
    if (gear) {
        // The panel may be switched off and on again without being dismissed, which is what drops these: without
        // taking them off first, each change would refresh it twice.
        gear->OnBoostChanged.UnsubscribeAll(this);
        gear->GearRatingChanged.UnsubscribeAll(this);
        gear->EquippedGearChanged.UnsubscribeAll(this);
        gear->OnBoostChanged.Subscribe(this, &GearPlayerInfoView::UpdateBoostInfo);
        gear->GearRatingChanged.Subscribe(this, [this](int) { UpdatePlayerInfo(); });
        gear->EquippedGearChanged.Subscribe(this, [this](GearSlot, const Ref<GearData>&) { UpdatePlayerInfo(); });
    }
    Dismissed.UnsubscribeAll(this);
    Dismissed.Subscribe(this, &GearPlayerInfoView::Unsubscribe);
    UpdatePlayerInfo();
    StopRoutine(_setBoostInfoRoutine);
    if (gear)
        _setBoostInfoRoutine = StartRoutine(SetBoostInfos(gear->CurrentAppliedPattern(), gear->CurrentAppliedDecal()));
    _slideIn.Kill();
    _slideIn = tween::To(
                   this, [tween = _tween] { return tween->AnchoredPosition(); },
                   [tween = _tween](Vector2 position) { tween->SetAnchoredPosition(position); }, Vector2{0, 0}, 0.5F)
                   .SetDelay(0.5F)
                   .SetEase(Ease::OutQuad);
}

void GearPlayerInfoView::Unsubscribe(ui::WindowView&) {
    if (GearManager* gear = app::Holdings::Find<GearManager>()) {
        gear->OnBoostChanged.UnsubscribeAll(this);
        gear->GearRatingChanged.UnsubscribeAll(this);
        gear->EquippedGearChanged.UnsubscribeAll(this);
    }
    Dismissed.UnsubscribeAll(this);
}

void GearPlayerInfoView::UpdatePlayerInfo() {
    GearManager* gear = app::Holdings::Find<GearManager>();
    mods::ModManager* mods = app::Holdings::Find<mods::ModManager>();
    // Grouped, as every other screen writes the defense points: they pass 999.
    if (gear)
        _gearRating->SetText(
            ToUpper(Localization::Format(_defensePointsKey, localization::Number(gear->BoostedGearRating()))));
    if (mods)
        _currentModNumber->SetText(ToUpper(Localization::Format(_availableModSlotsKey, mods->AvailableModSlotCount())));
}

void GearPlayerInfoView::UpdateBoostInfo(const Ref<PatternData>& equippedPattern, const Ref<DecalData>& equippedDecal) {
    StopRoutine(_setBoostInfoRoutine);
    _setBoostInfoRoutine = StartRoutine(SetBoostInfos(equippedPattern, equippedDecal));
}

Routine GearPlayerInfoView::SetBoostInfos(Ref<PatternData> equippedPattern, Ref<DecalData> equippedDecal) {
    GearManager* gear = app::Holdings::Find<GearManager>();
    const std::shared_ptr<bundles::IBundleDownloader> downloader = gear ? gear->Downloader() : nullptr;
    if (downloader) {
        downloader->Request();
        while (!downloader->IsReady()) co_await NextFrame();
    }
    _currentPatternItem->SetTemporaryBoost(equippedPattern);
    _currentDecalItem->SetTemporaryBoost(equippedDecal);
}

void GearPlayerInfoView::SetSourceScreen(SourceScreen sourceScreen) {
    const bool gearsStore = sourceScreen == SourceScreen::GearsStore;
    SetActive(_modsView, gearsStore);
    SetActive(_gearRating, gearsStore);
}

// The controller

GearPlayerInfoViewController::GearPlayerInfoViewController(const ui::ScreenViewControllerInput& input,
                                                           const Ref<ui::WindowView>& window, SourceScreen sourceScreen)
    : WindowViewControllerOf(window),
      _viewPresenter(input.ViewPresenter),
      _window(View()),
      _popup(input.PopupRepository()->GetPreloaded<ModGearRatingPopup>()),
      _sourceScreen(sourceScreen) {}

void GearPlayerInfoViewController::OnPresent() {
    WindowViewControllerOf::OnPresent();
    // The window goes with its scene, and a screen presented or dismissed as that scene is torn down finds it gone.
    if (!_window) return;
    _window->SetSourceScreen(_sourceScreen);
    // The two screens share the panel, and a screen presented again without a dismiss between listens once: a second
    // handler would open the mod store or the popup twice for one tap.
    _window->UnlockedModClicked().UnsubscribeAll(this);
    _window->ShowPopup().UnsubscribeAll(this);
    _window->UnlockedModClicked().Subscribe(this, &GearPlayerInfoViewController::GoToModScreen);
    _window->ShowPopup().Subscribe(this, &GearPlayerInfoViewController::ShowModLockedPopup);
}

void GearPlayerInfoViewController::OnDismiss() {
    if (_window) {
        _window->UnlockedModClicked().UnsubscribeAll(this);
        _window->ShowPopup().UnsubscribeAll(this);
    }
    WindowViewControllerOf::OnDismiss();
}

void GearPlayerInfoViewController::GoToModScreen() {
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::ModStore);
}

void GearPlayerInfoViewController::ShowModLockedPopup(const std::string& text) {
    _popup->Show(text);
}

}  // namespace karvex::gear
