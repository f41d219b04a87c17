#include "game/mods/views/mod_info_popup.h"

#include <algorithm>

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/render/camera.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "game/analytics/mod_analytics.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_3d_view.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModSlotBtnItem);
KARVEX_COMPONENT(ModSlotBtnList);
KARVEX_COMPONENT(ModInfoPopup);

using localization::Localization;

namespace {

ModManager& Manager() {
    return app::App::ModManager();
}

}  // namespace

void ModSlotBtnItem::Describe(Fields& fields) {
    fields.Required("_slotLabel", _slotLabel);
    fields.Method("TriggerWasPressed", &ModSlotBtnItem::TriggerWasPressed);
}

void ModSlotBtnItem::Init(int modSlotIndex) {
    _modSlotIndex = modSlotIndex;
    _slotLabel->SetText(Localization::Format("ModSlot", modSlotIndex + 1));
    GetSceneObject().SetActive(modSlotIndex < Manager().AvailableModSlotCount());
}

void ModSlotBtnList::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_modSlotBtnTemplate", _modSlotBtnTemplate);
    fields.Required("_tweenPos", _tweenPos);
    fields.Required("_modInfoPopup", _modInfoPopup);
    fields.Required("_modSlotBtnGrid", _modSlotBtnGrid);
}

void ModSlotBtnList::CreateModSlotBtnList() {
    const int available = Manager().AvailableModSlotCount();
    for (int i = 0; i < available; ++i) {
        if (static_cast<int>(_modSlotBtnList.size()) >= i + 1) continue;
        const Ref<SceneObject> button = Instantiate(_modSlotBtnTemplate, _modSlotBtnGrid->GetTransform());
        core::KarvexUtils::ResetLocal(button->GetTransform());
        _modSlotBtnList.push_back(button->GetComponent<ModSlotBtnItem>());
    }
    for (int j = 0; j < static_cast<int>(_modSlotBtnList.size()); ++j) {
        const Ref<ModSlotBtnItem>& item = _modSlotBtnList[j];
        item->Init(j);
        item->WasPressed.Unsubscribe(this, &ModSlotBtnList::OnPressedModSlotBtn);
        item->WasPressed.Subscribe(this, &ModSlotBtnList::OnPressedModSlotBtn);
    }
    _modSlotBtnGrid->Reposition();
}

void ModSlotBtnList::OnEnable() {
    PopupView::OnEnable();
    CreateModSlotBtnList();
}

void ModSlotBtnList::Dismiss(bool instant) {
    for (const Ref<ModSlotBtnItem>& item : _modSlotBtnList)
        item->WasPressed.Unsubscribe(this, &ModSlotBtnList::OnPressedModSlotBtn);
    // Our slide moves the list by an offset on the screen rather than between two world positions: sampling its start
    // puts the list where the slide begins.
    _tweenPos->Sample(0);
    PopupView::Dismiss(instant);
}

void ModSlotBtnList::OnPressedModSlotBtn(int slotIndex) {
    _modInfoPopup->OnPressedSlotButton(slotIndex);
}

void ModInfoPopup::Describe(Fields& fields) {
    ModPopupWindow::Describe(fields);
    fields.Required("_equipBtnLbl", _equipBtnLbl);
    fields.Required("_modNameLbl", _modNameLbl);
    fields.Required("_modTypeLbl", _modTypeLbl);
    fields.Required("_modDescLbl", _modDescLbl);
    fields.Required("_modLvlLbl", _modLvlLbl);
    fields.Required("_descriptionBg", _descriptionBg);
    fields.Required("_tempModDuration", _tempModDuration);
    fields.Required("_upgrModXpBg", _upgrModXpBg);
    fields.Required("_upgrModXpProgressBar", _upgrModXpProgressBar);
    fields.Required("_upgrModXpLbl", _upgrModXpLbl);
    fields.Required("_slotBtnsList", _slotBtnsList);
    fields.Required("_tutorial", _tutorial);
    fields.Required("_unequipConfirm", _unequipConfirm);
    fields.Required("_sameKindError", _sameKindError);
    fields.Required("_modelSpot", _modelSpot);
    fields.Method("OnPressedEquipBtn", &ModInfoPopup::OnPressedEquipBtn);
    fields.Method("OnPressedUnequipYes", &ModInfoPopup::OnPressedUnequipYes);
    fields.Method("OnPressedUnequipNo", &ModInfoPopup::OnPressedUnequipNo);
    fields.Method("OnCloseNotice", &ModInfoPopup::OnCloseNotice);
    fields.Method("MustDismiss", &ModInfoPopup::MustDismiss);
}

void ModInfoPopup::OnCreate() {
    ModPopupWindow::OnCreate();
    StartRoutine(LoadModInfoUi());
}

void ModInfoPopup::OnEnable() {
    ModPopupWindow::OnEnable();
    _setUpModel.Stop();
    _setUpModel = StartRoutine(SetUpMod3dUi());
}

void ModInfoPopup::OnDisable() {
    // However it closes (a popup shown over it, the menus changing screen): left behind, the hold on the back key
    // would keep back from working anywhere, and the shared view would go on showing the model over the menus.
    ReleaseBack();
    _modelShown = false;
    SetMod3DViewActive(false);
    ModPopupWindow::OnDisable();
}

Routine ModInfoPopup::SetUpMod3dUi() {
    while (!HasMod3DView() || !_modObj) co_await NextFrame();
    ShowModel(true);
}

Routine ModInfoPopup::LoadModInfoUi() {
    ModStoreAssets& assets = Manager().ModAssets().ModStoreAssets();
    assets.LoadTextures();
    while (!assets.StorePopupBg()) co_await NextFrame();
    _upgrModXpBg->SetTexture(assets.StorePopupBg());
    _descriptionBg->SetTexture(assets.StorePopupBg());
}

Vector3 ModInfoPopup::ModelPosition() const {
    // The popup's frame follows the screen's shape while the view's popup position is one point of its own scene: the
    // model goes to that position's depth, under the room the frame leaves for it.
    Vector3 at = _mod3DView->ModStorePopupPos();
    if (const Ref<Camera>& camera = _mod3DView->ModCamera(); camera) {
        const Vector2 spot = _modelSpot->ScreenRect().Center();
        at = camera->ScreenToWorldPoint({spot.x, spot.y, camera->WorldToScreenPoint(at).z});
    }
    return at;
}

void ModInfoPopup::ShowModel(bool shown) {
    _modelShown = shown && _modObj && _mod3DView;
    if (!_modelShown) return SetMod3DViewActive(false);
    SetMod3DViewActive(true);
    _mod3DView->SetUpSingleDisplay(_modObj, ModelPosition());
    if (const Ref<Mod3DModel>& model = _mod3DView->SingleMod()) model->SetMustRotate(true);
}

void ModInfoPopup::OnLateUpdate() {
    // The model keeps to its place while the frame lays itself out and moves in.
    if (!_modelShown || !_mod3DView || !_mod3DView->GetSceneObject().ActiveInHierarchy()) return;
    if (const Ref<Mod3DModel>& model = _mod3DView->SingleMod()) model->GetTransform().SetPosition(ModelPosition());
}

void ModInfoPopup::SetUpInfo(const ModItemPtr& mod, bool showTutorial) {
    if (_slotBtnsList->CanDismiss()) _slotBtnsList->Dismiss(false);
    _unequipConfirm->SetActive(false);
    // A notice left open when the popup was last closed by the back key would speak of that mod.
    _sameKindError->SetActive(false);
    _pressedSlot = -1;
    if (!mod) throw ArgumentError("ModInfoPopUp.SetUpInfo: null reference of mod!");
    _modObj = mod;
    _isEquipped = Manager().IsEquipped(*mod);
    const ModData& data = *mod->ModInfo();
    _modNameLbl->SetText(data.Title());
    _modLvlLbl->SetText(ToUpper(Localization::Format("ModLvl", mod->CurrentLevel())));
    _modDescLbl->SetText(mod->ModDesciption());
    _modTypeLbl->SetText(data.ModTypeString());
    if (mod->ModType() == ModType::Upgradable) {
        _tempModDuration->GetSceneObject().SetActive(false);
        _upgrModXpProgressBar->GetSceneObject().SetActive(true);
        mod->UpdateStats();
        // A mod at its highest level has nothing to the next one: its bar reads full below, not a division by nought.
        float share = mod->XpToNextLvl() > 0
                          ? static_cast<float>(mod->CurrentXp()) / static_cast<float>(mod->XpToNextLvl())
                          : 0.0F;
        if (share > 0 && share < 0.01F) share = 0.01F;
        std::string text = Format(App::GetCurrentCulture(), "{0:0.00}%", share * 100);
        if (mod->CurrentLevel() == data.MaxLevel()) {
            text = "MAX";
            share = 1;
        }
        _upgrModXpProgressBar->SetValue(share);
        _upgrModXpLbl->SetText(text);
    } else if (mod->IsTemporary()) {
        _tempModDuration->GetSceneObject().SetActive(true);
        _upgrModXpProgressBar->GetSceneObject().SetActive(false);
        mod->UpdateStats();
        if (const auto* temporary = mod->ModInfo().As<TemporaryModData>())
            _tempModDuration->SetText(temporary->DurationString());
    }
    _equipBtnLbl->SetText(ToUpper(Localization::Get(_isEquipped ? "UnequipButton" : "EquipButton")));
    _tutorial->SetActive(showTutorial);
    if (showTutorial) {
        // The popup is preloaded apart from the menus' scene, so it looks the shell up rather than hold it.
        _control = menus::MenusUiControl::Find();
        if (_control) {
            _control->CanGoBack.Remove(this);
            _control->CanGoBack.Add(this, [this] { return BlockBack(); });
        }
    }
    // The model is shown by the routine run on enable; a set-up made while the popup already shows runs it again, so
    // that the new mod is shown rather than the last one.
    if (IsActiveAndEnabled()) {
        _setUpModel.Stop();
        _setUpModel = StartRoutine(SetUpMod3dUi());
    }
}

void ModInfoPopup::OnPressedEquipBtn() {
    // The popup is shown only after a set-up; a tap that came before one would have no mod to act on.
    if (!_modObj) return;
    ModManager& manager = Manager();
    if (_isEquipped) {
        if (_modObj->IsTemporary()) {
            ShowModel(false);
            _unequipConfirm->SetActive(true);
            return;
        }
        manager.UnequipMod(_modObj, false);
        return MustDismiss();
    }
    const std::vector<ModItemPtr> equipped = manager.EquippedMods();
    if (std::ranges::any_of(equipped, [&](const ModItemPtr& mod) { return mod->ModInfo() == _modObj->ModInfo(); })) {
        ShowModel(false);
        _sameKindError->SetActive(true);
        return;
    }
    const int available = manager.AvailableModSlotCount();
    if (static_cast<int>(equipped.size()) == available) {
        _slotBtnsList->Show();
        return;
    }
    if (static_cast<int>(equipped.size()) > available) {
        throw InvalidOperationError("ModInfoPopUp: Error more Mods equipped than Available Slots!!!!");
    }
    manager.EquipMod(_modObj, false, false);
    MustDismiss();
}

void ModInfoPopup::OnPressedSlotButton(int slotIndex) {
    ModManager& manager = Manager();
    // With every slot locked the range would be empty, which the clamp does not allow: the first slot is taken then.
    _pressedSlot = std::clamp(slotIndex, 0, std::max(manager.AvailableModSlotCount() - 1, 0));
    const std::vector<ModItemPtr> equipped = manager.EquippedMods();
    // A temporary mod may have run out while the list was open, leaving the chosen slot empty: it is simply filled.
    if (_pressedSlot < static_cast<int>(equipped.size()) && equipped[_pressedSlot]->IsTemporary()) {
        // One of the slot list, the confirmation and the notice shows at a time.
        if (_slotBtnsList->CanDismiss()) _slotBtnsList->Dismiss(false);
        ShowModel(false);
        _unequipConfirm->SetActive(true);
        return;
    }
    manager.EquipMod(_modObj, _pressedSlot, false, false, false);
    if (_slotBtnsList->CanDismiss()) _slotBtnsList->Dismiss(false);
    MustDismiss();
}

void ModInfoPopup::OnPressedUnequipYes() {
    _unequipConfirm->SetActive(false);
    ModManager& manager = Manager();
    const std::vector<ModItemPtr> equipped = manager.EquippedMods();
    if (_modObj && manager.IsEquipped(*_modObj)) {
        manager.UnequipMod(_modObj, false);
        analytics::ModAnalytics::LogDestroyMod(*_modObj);
    } else if (_pressedSlot >= 0) {
        // The mod of that slot may have run out while the confirmation was open: there is then nothing destroyed.
        if (_pressedSlot < static_cast<int>(equipped.size()))
            analytics::ModAnalytics::LogDestroyMod(*equipped[_pressedSlot]);
        manager.EquipMod(_modObj, _pressedSlot, false, false, false);
    } else {
        if (!equipped.empty()) analytics::ModAnalytics::LogDestroyMod(*equipped.back());
        manager.EquipMod(_modObj, false, false);
    }
    MustDismiss();
}

void ModInfoPopup::OnPressedUnequipNo() {
    _unequipConfirm->SetActive(false);
    ShowModel(true);
}

void ModInfoPopup::OnCloseNotice() {
    _sameKindError->SetActive(false);
    ShowModel(true);
}

void ModInfoPopup::ReleaseBack() {
    if (_control) _control->CanGoBack.Remove(this);
}

void ModInfoPopup::MustDismiss() {
    ReleaseBack();
    if (_slotBtnsList->CanDismiss()) _slotBtnsList->Dismiss(false);
    _tutorial->SetActive(false);
    _unequipConfirm->SetActive(false);
    _sameKindError->SetActive(false);
    SetMod3DViewActive(false);
    if (CanDismiss()) Dismiss();
}

}  // namespace karvex::mods
