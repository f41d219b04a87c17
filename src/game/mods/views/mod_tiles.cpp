#include "game/mods/views/mod_tiles.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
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

ModManager* Manager() {
    return app::Holdings::Find<ModManager>();
}

const ModBgTextures* Backgrounds() {
    ModManager* manager = Manager();
    return manager ? &manager->ModAssets().ModBgTextures() : nullptr;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void OwnedModFace::Describe(Fields& fields) {
    fields("_levelLbl", _levelLbl);
    fields("_levelBg", _levelBg);
    fields("_amountLbl", _amountLbl);
    fields("_amountBg", _amountBg);
    fields("_icon", _icon);
    fields("_itemBg", _itemBg);
}

void OwnedModFace::SetUpUI() {
    if (!_modObj) return;
    const ModBgTextures* backgrounds = Backgrounds();
    if (backgrounds) backgrounds->SetModUiIcon(_icon, *_modObj);
    UpdateLvl();
    if (backgrounds) {
        backgrounds->SetModUiBg(_levelBg, AllModIconBgs::Empty);
        backgrounds->SetModUiBg(_amountBg, AllModIconBgs::Empty);
    }
    const bool temporary = _modObj->IsTemporary();
    if (backgrounds) backgrounds->SetModUiBg(_itemBg, temporary ? AllModIconBgs::OwnedTemp : AllModIconBgs::OwnedUpg);
    if (_amountLbl && _amountLbl->GetTransform().Parent())
        _amountLbl->GetTransform().Parent()->GetSceneObject().SetActive(temporary);
    if (temporary) UpdateAmount();
}

void OwnedModFace::UpdateLvl() {
    if (_levelLbl && _modObj) _levelLbl->SetText(Localization::Format("ModLvl", _modObj->CurrentLevel()));
}

void OwnedModFace::UpdateAmount() {
    if (_amountLbl && _modObj) _amountLbl->SetText("x" + std::to_string(_modObj->Amount()));
}

void ModOwnedUI::Describe(Fields& fields) {
    OwnedModFace::Describe(fields);
    fields("_equipHighlight", _equipHighlight);
    fields("_flash", _flash);
    fields("_upgrModXpBar", _upgrModXpBar);
    fields("_upgrXpBarBg", _upgrXpBarBg);
    fields("_xpBarTween", _xpBarTween);
    fields("_lerpDuration", _lerpDuration);
    fields("_arrowPointer", _arrowPointer);
    fields.Method("OnClickedModOwnedUI", &ModOwnedUI::OnClickedModOwnedUI);
    fields.Method("EndFlash", &ModOwnedUI::EndFlash);
}

bool ModOwnedUI::ArrowPointerState() const {
    return _arrowPointer && _arrowPointer->ActiveInHierarchy();
}

void ModOwnedUI::SetArrowPointerState(bool shown) {
    SetActive(_arrowPointer, shown);
}

void ModOwnedUI::Init() {
    if (_modObj) {
        if (_upgrModXpBar) _upgrModXpBar->GetSceneObject().SetActive(false);
        _oldXpAmount = _newXpAmount = 0;
        _mustShowXpBar = false;
        _modObj->ModCurrentXpChanged.Subscribe(this, &ModOwnedUI::OnModCurrentXpChanged);
        _modObj->ModLevelChanged.Subscribe(this, &ModOwnedUI::OnModLevelChanged);
        _modObj->ModAmountChanged.Subscribe(this, &ModOwnedUI::OnModAmountChanged);
        if (ModManager* manager = Manager())
            manager->EquippedModChanged.Subscribe(this, &ModOwnedUI::OnEquippedModChanged);
        _hasSubscribed = true;
    }
    SetUpUI();
    StartFlash();
    UpdateEquipHighlight();
}

void ModOwnedUI::OnDestroy() {
    if (!_hasSubscribed) return;
    if (_modObj) {
        _modObj->ModCurrentXpChanged.UnsubscribeAll(this);
        _modObj->ModLevelChanged.UnsubscribeAll(this);
        _modObj->ModAmountChanged.UnsubscribeAll(this);
    }
    if (ModManager* manager = Manager()) manager->EquippedModChanged.UnsubscribeAll(this);
}

void ModOwnedUI::SetUpUI() {
    if (!_modObj) return;
    OwnedModFace::SetUpUI();
    // The bar's background as far as the store's pictures have come. Set after the face rather than between its
    // level and its backgrounds: the face is shared with the tour's copy, which has no bar, and the widgets are apart,
    // so the order shows nothing.
    if (_upgrXpBarBg) {
        if (ModManager* manager = Manager())
            _upgrXpBarBg->SetTexture(manager->ModAssets().ModStoreAssets().StorePopupBg());
    }
}

void ModOwnedTutorialUI::Describe(Fields& fields) {
    OwnedModFace::Describe(fields);
    fields.Method("OnClickedModOwnedUI", &ModOwnedTutorialUI::OnClickedModOwnedUI);
}

void ModOwnedTutorialUI::Init(const ModOwnedUI& ownedMod) {
    _modObj = ownedMod.ModObj();
    SetUpUI();
    GetTransform().SetPosition(ownedMod.GetTransform().Position());
    // The rectangle takes the new place as its own rather than fall back to its anchors.
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) rect->AdoptTransform();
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
    const ModManager* manager = Manager();
    SetActive(_equipHighlight, manager && _modObj && manager->IsEquipped(*_modObj));
}

void ModOwnedUI::StartFlash() {
    if (!_flash) return;
    if (!_flash->GetSceneObject().ActiveInHierarchy()) _flash->GetSceneObject().SetActive(true);
    _flash->PlayForward();
}

void ModOwnedUI::EndFlash() {
    if (_flash) _flash->PlayReverse();
    _mustUpdateUI = false;
}

void ModOwnedUI::UpdateUI() {
    StartFlash();
    UpdateLvl();
    UpdateAmount();
    if (_mustShowXpBar) StartRoutine(ShowGainXpUI());
}

Routine ModOwnedUI::ShowGainXpUI() {
    // A tile authored without the bar has no gain to show.
    if (!_modObj || !_upgrModXpBar) co_return;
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
    if (_xpBarTween) _xpBarTween->PlayForward();
    float count = 0;
    while (count <= _lerpDuration) {
        count += Time::DeltaTime();
        const float share = _lerpDuration > 0 ? std::clamp(count / _lerpDuration, 0.0F, 1.0F) : 1.0F;
        _upgrModXpBar->SetValue(oldNorm + (newNorm - oldNorm) * share);
        co_await NextFrame();
    }
    if (_xpBarTween) _xpBarTween->PlayReverse();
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
    fields("_modNameLbl", _modNameLbl);
    fields("_timeLbl", _timeLbl);
    fields("_emptySlotGo", _emptySlotGo);
    fields("_emptySlotBg", _emptySlotBg);
    fields("_lockedLabel", _lockedLabel);
    fields("_equippedSlotGo", _equippedSlotGo);
    fields("_modIcon", _modIcon);
    fields("_modBg", _modBg);
    fields("_arrowPointer", _arrowPointer);
    fields("_audio", _audio);
    fields.Method("OnClickedEquippedUi", &ModEquippedUI::OnClickedEquippedUi);
}

ModItemPtr ModEquippedUI::ModItemObj() const {
    return _modSlot ? _modSlot->ModItem() : nullptr;
}

bool ModEquippedUI::IsEquipped() const {
    return _modSlot && _modSlot->SlotStatus() == ModSlotStatus::Equipped;
}

bool ModEquippedUI::ArrowPointerState() const {
    return _arrowPointer && _arrowPointer->ActiveInHierarchy();
}

void ModEquippedUI::SetArrowPointerState(bool shown) {
    SetActive(_arrowPointer, shown);
}

void ModEquippedUI::UpdateUi() {
    // Asked for once: the picture comes frames later, and asking at every refresh until it came would start one more
    // wait for it each time.
    if (!_hasEmptyBg) {
        if (const ModBgTextures* backgrounds = Backgrounds())
            backgrounds->SetModUiBg(_emptySlotBg, AllModIconBgs::Empty);
        _hasEmptyBg = true;
    }
    if (_lockedLabel) _lockedLabel->GetSceneObject().SetActive(false);
    _modItemObj = ModItemObj();
    // A tile made before the slot list is known has no slot to show: it looks empty until it is given one.
    if (!_modSlot) return SetAsEmpty();
    switch (_modSlot->SlotStatus()) {
        case ModSlotStatus::Equipped: return SetAsEquipped();
        case ModSlotStatus::Locked: return SetAsLocked();
        case ModSlotStatus::Empty: return SetAsEmpty();
    }
}

void ModEquippedUI::UpdateEquippedUiInfo(ModSlot* slot) {
    _modSlot = slot;
    _modItemObj = ModItemObj();
    UpdateUi();
}

void ModEquippedUI::SetAsEquipped() {
    SetActive(_emptySlotGo, false);
    SetActive(_equippedSlotGo, true);
    if (_audio) _audio->SetSilent(false);
    // A slot marked equipped whose mod has just gone (expired, before the manager empties the slot) shows the filled
    // look bare for that refresh.
    if (!_modItemObj) return;
    if (const ModBgTextures* backgrounds = Backgrounds()) {
        backgrounds->SetModUiIcon(_modIcon, *_modItemObj);
        backgrounds->SetModUiBg(_modBg,
                                _modItemObj->IsTemporary() ? AllModIconBgs::EquipTemp : AllModIconBgs::EquipUpg);
    }
    if (_modNameLbl) _modNameLbl->SetText(_modItemObj->ModInfo()->Title());
    if (_timeLbl) {
        _timeLbl->GetSceneObject().SetActive(_modItemObj->IsTemporary());
        _timeLbl->SetText(_modItemObj->IsTemporary() ? GetTimeString() : "");
    }
}

void ModEquippedUI::SetAsEmpty() {
    SetActive(_emptySlotGo, true);
    SetActive(_equippedSlotGo, false);
    if (_audio) _audio->SetSilent(true);
    if (_modNameLbl) _modNameLbl->SetText(Localization::Get("ModSlotEmpty"));
    if (_timeLbl) _timeLbl->SetText("");
}

void ModEquippedUI::SetAsSubscriptionLocked() {
    SetActive(_emptySlotGo, true);
    SetActive(_equippedSlotGo, false);
    if (_audio) _audio->SetSilent(true);
    if (_modNameLbl) _modNameLbl->SetText(Localization::Get("ModSlotLocked"));
    if (_timeLbl) _timeLbl->SetText(Localization::Get("ModSlotUnlockPremiumRequiredLabel"));
    if (_lockedLabel) {
        _lockedLabel->GetSceneObject().SetActive(true);
        _lockedLabel->SetText(Localization::Get("ModSlotUnlockPremiumRequired"));
    }
}

void ModEquippedUI::SetAsLocked() {
    SetActive(_emptySlotGo, true);
    SetActive(_equippedSlotGo, false);
    if (_audio) _audio->SetSilent(true);
    const int threshold = _modSlot ? _modSlot->UnlockThreshold() : 0;
    if (_modNameLbl) _modNameLbl->SetText(Localization::Get("ModSlotLocked"));
    if (_timeLbl) _timeLbl->SetText(Localization::Format("ModSlotUnlockLvlDefensePoints", threshold));
    if (_lockedLabel) {
        _lockedLabel->GetSceneObject().SetActive(true);
        _lockedLabel->SetText(Localization::Format("ModSlotRequiredDefensePointsIconText", threshold));
    }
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
    // The text, a space and the value, joined as each language joins a text and its value.
    return Localization::Format("TextWithValue", Localization::Get("Remaining"), value);
}

void ModEquippedUI::OnUpdate() {
    if (_timeLbl && IsEquipped() && _modItemObj && _modItemObj->IsTemporary()) _timeLbl->SetText(GetTimeString());
}

void ModEquippedUI::OnClickedEquippedUi() {
    TriggerEquippedUi(*this);
}

void ModEquippedUI::TriggerEquippedUi(ModEquippedUI& tile) {
    PressedModEquippedUi(tile);
    SetArrowPointerState(false);
}

}  // namespace karvex::mods
