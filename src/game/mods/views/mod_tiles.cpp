#include "game/mods/views/mod_tiles.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/model/mod_slots.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModOwnedUI);
KARVEX_COMPONENT(ModEquippedUI);
KARVEX_COMPONENT(ModOwnedTutorialUI);

using localization::Localization;

namespace {

ModManager& Manager() {
    return app::App::ModManager();
}

const ModBgTextures& Backgrounds() {
    return Manager().ModAssets().ModBgTextures();
}

// What an owned tile and its still copy show alike, each on its own widgets.

void ShowLvl(Label& label, const ModItem& mod) {
    label.SetText(Localization::Format("ModLvl", mod.CurrentLevel()));
}

void ShowAmount(Label& label, const ModItem& mod) {
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    label.SetText("x" + localization::Number(mod.Amount()));
}

/// The level's and the copies' backgrounds, then the tile's own; the copies' badge only for a timed mod. Answers
/// whether the mod is timed.
bool ShowBackgrounds(const ModItem& mod, const Ref<Image>& levelBg, const Ref<Image>& amountBg,
                     const Ref<Image>& itemBg, Label& amountLbl) {
    const ModBgTextures& backgrounds = Backgrounds();
    backgrounds.SetModUiBg(levelBg, AllModIconBgs::Empty);
    backgrounds.SetModUiBg(amountBg, AllModIconBgs::Empty);
    const bool temporary = mod.IsTemporary();
    backgrounds.SetModUiBg(itemBg, temporary ? AllModIconBgs::OwnedTemp : AllModIconBgs::OwnedUpg);
    amountLbl.GetTransform().Parent()->GetSceneObject().SetActive(temporary);
    return temporary;
}

}  // namespace

void ModOwnedUI::Describe(Fields& fields) {
    fields.Required("_levelLbl", _levelLbl);
    fields.Required("_levelBg", _levelBg);
    fields.Required("_amountLbl", _amountLbl);
    fields.Required("_amountBg", _amountBg);
    fields.Required("_icon", _icon);
    fields.Required("_itemBg", _itemBg);
    fields.Required("_equipHighlight", _equipHighlight);
    fields.Required("_flash", _flash);
    fields.Required("_upgrModXpBar", _upgrModXpBar);
    fields.Required("_upgrXpBarBg", _upgrXpBarBg);
    fields.Required("_xpBarTween", _xpBarTween);
    fields("_lerpDuration", _lerpDuration);
    fields.Required("_arrowPointer", _arrowPointer);
    fields.Method("OnClickedModOwnedUI", &ModOwnedUI::OnClickedModOwnedUI);
    fields.Method("EndFlash", &ModOwnedUI::EndFlash);
}

bool ModOwnedUI::ArrowPointerState() const {
    return _arrowPointer->ActiveInHierarchy();
}

void ModOwnedUI::SetArrowPointerState(bool shown) {
    _arrowPointer->SetActive(shown);
}

void ModOwnedUI::Init() {
    if (_modObj) {
        _upgrModXpBar->GetSceneObject().SetActive(false);
        _oldXpAmount = _newXpAmount = 0;
        _mustShowXpBar = false;
        _modObj->ModCurrentXpChanged.Subscribe(this, &ModOwnedUI::OnModCurrentXpChanged);
        _modObj->ModLevelChanged.Subscribe(this, &ModOwnedUI::OnModLevelChanged);
        _modObj->ModAmountChanged.Subscribe(this, &ModOwnedUI::OnModAmountChanged);
        Manager().EquippedModChanged.Subscribe(this, &ModOwnedUI::OnEquippedModChanged);
        _hasSubscribed = true;
    }
    SetUpUI();
    StartFlash();
    UpdateEquipHighlight();
}

void ModOwnedUI::OnDestroy() {
    if (!_hasSubscribed) return;
    if (_modObj) {
        _modObj->ModCurrentXpChanged.Unsubscribe(this, &ModOwnedUI::OnModCurrentXpChanged);
        _modObj->ModLevelChanged.Unsubscribe(this, &ModOwnedUI::OnModLevelChanged);
        _modObj->ModAmountChanged.Unsubscribe(this, &ModOwnedUI::OnModAmountChanged);
    }
    // The application may already have gone, with its manager, when the screen goes down with it.
    if (ModManager* manager = app::Holdings::Find<ModManager>())
        manager->EquippedModChanged.Unsubscribe(this, &ModOwnedUI::OnEquippedModChanged);
}

void ModOwnedUI::SetUpUI() {
    // Asked of a tile before the screen gave it its mod, there is nothing to show.
    if (!_modObj) return;
    Backgrounds().SetModUiIcon(_icon, *_modObj);
    UpdateLvl();
    // The store's popup background as far as it has loaded: none yet, when it has not.
    _upgrXpBarBg->SetTexture(Manager().ModAssets().ModStoreAssets().StorePopupBg());
    if (ShowBackgrounds(*_modObj, _levelBg, _amountBg, _itemBg, *_amountLbl)) UpdateAmount();
}

void ModOwnedUI::UpdateLvl() {
    ShowLvl(*_levelLbl, *_modObj);
}

void ModOwnedUI::UpdateAmount() {
    ShowAmount(*_amountLbl, *_modObj);
}

void ModOwnedTutorialUI::Describe(Fields& fields) {
    fields.Required("_levelLbl", _levelLbl);
    fields.Required("_levelBg", _levelBg);
    fields.Required("_amountLbl", _amountLbl);
    fields.Required("_amountBg", _amountBg);
    fields.Required("_icon", _icon);
    fields.Required("_itemBg", _itemBg);
    fields.Method("OnClickedModOwnedUI", &ModOwnedTutorialUI::OnClickedModOwnedUI);
}

void ModOwnedTutorialUI::Init(const ModOwnedUI& ownedMod) {
    _modObj = ownedMod.ModObj();
    SetUpUI();
    GetTransform().SetPosition(ownedMod.GetTransform().Position());
    // The widgets re-anchor to the place just written. An object's widgets share its one rectangle here, and what
    // re-anchors it to a written place is taking that place over as its own: told only that its parent changed, it
    // would fall back to its anchors at the next layout.
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) rect->AdoptTransform();
}

void ModOwnedTutorialUI::SetUpUI() {
    if (!_modObj) return;
    Backgrounds().SetModUiIcon(_icon, *_modObj);
    UpdateLvl();
    if (ShowBackgrounds(*_modObj, _levelBg, _amountBg, _itemBg, *_amountLbl)) UpdateAmount();
}

void ModOwnedTutorialUI::UpdateLvl() {
    ShowLvl(*_levelLbl, *_modObj);
}

void ModOwnedTutorialUI::UpdateAmount() {
    ShowAmount(*_amountLbl, *_modObj);
}

void ModOwnedTutorialUI::OnClickedModOwnedUI() {
    OnPressedModOwnedUI(*this);
}

void ModOwnedTutorialUI::OnPressedModOwnedUI(ModOwnedTutorialUI& copy) {
    PressedModOwnedTutorialUI(copy);
}

void ModOwnedUI::OnEquippedModChanged() {
    UpdateEquipHighlight();
    UpdateAmount();
}

void ModOwnedUI::UpdateEquipHighlight() {
    // `Init` asks this of a tile that may have no mod yet, whose highlight stays off.
    _equipHighlight->GetSceneObject().SetActive(_modObj && Manager().IsEquipped(*_modObj));
}

void ModOwnedUI::StartFlash() {
    if (!_flash->GetSceneObject().ActiveInHierarchy()) _flash->GetSceneObject().SetActive(true);
    _flash->PlayForward();
}

void ModOwnedUI::EndFlash() {
    // The tile's template calls this when the flash's run ends, and a tween's end calls its handlers whichever way
    // it ran: a flash already back at its start is not played back again, which would end at once and call here
    // again, a frame later, for as long as the tile lives.
    if (_flash->IsForward() || _flash->Factor() > 0) _flash->PlayReverse();
    _mustUpdateUI = false;
}

void ModOwnedUI::UpdateUI() {
    StartFlash();
    UpdateLvl();
    UpdateAmount();
    if (_mustShowXpBar) StartRoutine(ShowGainXpUI());
}

Routine ModOwnedUI::ShowGainXpUI() {
    // A mod at its highest level needs nothing more, and a tile authored with no fill time fills at once: neither may
    // divide by nought and put a bar beyond its ends.
    const float toNext = static_cast<float>(std::max(_modObj->XpToNextLvl(), 1));
    float oldNorm = static_cast<float>(_oldXpAmount) / toNext;
    float newNorm = static_cast<float>(_newXpAmount) / toNext;
    if (_justLeveledUp) {
        oldNorm = 0;
        newNorm = static_cast<float>(_modObj->CurrentXp()) / toNext;
        _justLeveledUp = false;
    }
    _upgrModXpBar->SetValue(oldNorm);
    _upgrModXpBar->GetSceneObject().SetActive(true);
    _xpBarTween->PlayForward();
    float count = 0;
    while (count <= _lerpDuration) {
        count += Time::DeltaTime();
        const float share = _lerpDuration > 0 ? std::clamp(count / _lerpDuration, 0.0F, 1.0F) : 1.0F;
        _upgrModXpBar->SetValue(oldNorm + (newNorm - oldNorm) * share);
        co_await NextFrame();
    }
    _xpBarTween->PlayReverse();
    co_await Seconds(_lerpDuration);
    _upgrModXpBar->GetSceneObject().SetActive(false);
}

void ModOwnedUI::OnClickedModOwnedUI() {
    OnPressedModOwnedUI(*this);
}

void ModOwnedUI::OnPressedModOwnedUI(ModOwnedUI& tile) {
    PressedModOwnedUI(tile);
    SetArrowPointerState(false);
}

void ModOwnedUI::CheckSender(const ModItem& mod) const {
    if (&mod != _modObj.get()) throw InvalidOperationError("ModItemUI: subscribed to an Event from another ModItem");
}

void ModOwnedUI::OnModCurrentXpChanged(ModItem& mod, int oldXp, int newXp) {
    CheckSender(mod);
    _mustUpdateUI = true;
    if (oldXp < newXp) {
        _oldXpAmount = oldXp;
        _newXpAmount = newXp;
        _mustShowXpBar = true;
    }
}

void ModOwnedUI::OnModLevelChanged(ModItem& mod, int oldLvl, int newLvl) {
    CheckSender(mod);
    if (oldLvl < newLvl) {
        _justLeveledUp = true;
        _mustUpdateUI = true;
    }
}

void ModOwnedUI::OnModAmountChanged(ModItem& mod, int oldAmount, int newAmount) {
    CheckSender(mod);
    if (oldAmount < newAmount) _mustUpdateUI = true;
}

void ModEquippedUI::Describe(Fields& fields) {
    fields.Required("_modNameLbl", _modNameLbl);
    fields.Required("_timeLbl", _timeLbl);
    fields.Required("_emptySlotGo", _emptySlotGo);
    fields.Required("_emptySlotBg", _emptySlotBg);
    fields.Required("_lockedLabel", _lockedLabel);
    fields.Required("_equippedSlotGo", _equippedSlotGo);
    fields.Required("_modIcon", _modIcon);
    fields.Required("_modBg", _modBg);
    fields.Required("_arrowPointer", _arrowPointer);
    fields.Required("_audio", _audio);
    fields.Method("OnClickedEquippedUi", &ModEquippedUI::OnClickedEquippedUi);
}

ModItemPtr ModEquippedUI::ModItemObj() const {
    return _modSlot ? _modSlot->ModItem() : nullptr;
}

bool ModEquippedUI::IsEquipped() const {
    return _modSlot && _modSlot->SlotStatus() == ModSlotStatus::Equipped;
}

bool ModEquippedUI::ArrowPointerState() const {
    return _arrowPointer->ActiveInHierarchy();
}

void ModEquippedUI::SetArrowPointerState(bool shown) {
    _arrowPointer->SetActive(shown);
}

void ModEquippedUI::UpdateUi() {
    if (!_emptySlotBg->GetTexture()) Backgrounds().SetModUiBg(_emptySlotBg, AllModIconBgs::Empty);
    _lockedLabel->GetSceneObject().SetActive(false);
    // A tile made before the slot list is known has no slot to show: it looks empty until it is given one.
    if (!_modSlot) return SetAsEmpty();
    switch (_modSlot->SlotStatus()) {
        case ModSlotStatus::Equipped: return SetAsEquipped();
        case ModSlotStatus::Locked: return SetAsLocked();
        case ModSlotStatus::Empty: return SetAsEmpty();
    }
}

void ModEquippedUI::UpdateEquippedUiInfo(mods::ModSlot* slot) {
    _modSlot = slot;
    _modItemObj = ModItemObj();
    UpdateUi();
}

void ModEquippedUI::SetAsEquipped() {
    _emptySlotGo->SetActive(false);
    _equippedSlotGo->SetActive(true);
    _lockedLabel->GetSceneObject().SetActive(false);
    _audio->SetSilent(false);
    // A slot marked equipped whose mod has just gone (expired, before the manager empties the slot) shows the filled
    // look bare for that refresh.
    if (!_modItemObj) return;
    Backgrounds().SetModUiIcon(_modIcon, *_modItemObj);
    Backgrounds().SetModUiBg(_modBg, _modItemObj->IsTemporary() ? AllModIconBgs::EquipTemp : AllModIconBgs::EquipUpg);
    _modNameLbl->SetText(_modItemObj->ModInfo()->Title());
    _timeLbl->GetSceneObject().SetActive(_modItemObj->IsTemporary());
    _timeLbl->SetText(_modItemObj->IsTemporary() ? GetTimeString() : "");
}

void ModEquippedUI::SetAsEmpty() {
    _emptySlotGo->SetActive(true);
    _equippedSlotGo->SetActive(false);
    _lockedLabel->GetSceneObject().SetActive(false);
    _audio->SetSilent(true);
    _modIcon->SetTexture(nullptr);
    _modNameLbl->SetText(Localization::Get("ModSlotEmpty"));
    _timeLbl->SetText("");
}

void ModEquippedUI::SetAsSubscriptionLocked() {
    _emptySlotGo->SetActive(true);
    _equippedSlotGo->SetActive(false);
    _audio->SetSilent(true);
    _modIcon->SetTexture(nullptr);
    _modNameLbl->SetText(Localization::Get("ModSlotLocked"));
    _timeLbl->SetText(Localization::Get("ModSlotUnlockPremiumRequiredLabel"));
    _lockedLabel->GetSceneObject().SetActive(true);
    _lockedLabel->SetText(Localization::Get("ModSlotUnlockPremiumRequired"));
}

void ModEquippedUI::SetAsLocked() {
    _emptySlotGo->SetActive(true);
    _equippedSlotGo->SetActive(false);
    _audio->SetSilent(true);
    _modIcon->SetTexture(nullptr);
    // Called on its own before a slot is given, the look needs nought to show.
    const int threshold = _modSlot ? _modSlot->UnlockThreshold() : 0;
    _modNameLbl->SetText(Localization::Get("ModSlotLocked"));
    _timeLbl->SetText(Localization::Format("ModSlotUnlockLvlDefensePoints", threshold));
    _lockedLabel->GetSceneObject().SetActive(true);
    _lockedLabel->SetText(Localization::Format("ModSlotRequiredDefensePointsIconText", threshold));
}

std::string ModEquippedUI::GetTimeString() const {
    // Asked only of a slot holding a timed mod; an empty one has no time to tell.
    if (!_modItemObj) return {};
    const TimeSpan left = _modItemObj->RemaningTime();
    std::string value;
    if (left >= TimeSpan::FromDays(1)) {
        value = Format("{0}d {1}:{2}", left.Days(), left.Hours(), left.Minutes());
    } else if (left < TimeSpan::FromMinutes(1)) {
        // A mod past its expiry, in the frames before the manager takes it out, reads nought rather than a minus.
        value = Format("{0}.{1:D3}", std::max(left.Seconds(), 0), std::max(left.Milliseconds(), 0));
    } else if (left < TimeSpan::FromHours(1)) {
        value = Format("{0:D2}:{1:D2}", left.Minutes(), left.Seconds());
    } else {
        value = Format("{0}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
    }
    // The text, a space and the value. Labels do not reorder right-to-left text, so the two are joined by the
    // language's own pattern for a text and its value, which in English is that space.
    return Localization::Format("TextWithValue", Localization::Get("Remaining"), value);
}

void ModEquippedUI::OnUpdate() {
    if (IsEquipped() && _modItemObj && _modItemObj->IsTemporary()) _timeLbl->SetText(GetTimeString());
}

void ModEquippedUI::OnClickedEquippedUi() {
    TriggerEquippedUi(*this);
}

void ModEquippedUI::TriggerEquippedUi(ModEquippedUI& tile) {
    PressedModEquippedUi(tile);
    SetArrowPointerState(false);
}

}  // namespace karvex::mods
