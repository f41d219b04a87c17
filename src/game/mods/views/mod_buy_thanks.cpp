#include "game/mods/views/mod_buy_thanks.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/views/mod_store.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModBuyThanks);
KARVEX_COMPONENT(NewSingleModUi);
KARVEX_COMPONENT(NewMultipleModUi);
KARVEX_COMPONENT(ModStoreBuyThanks);
KARVEX_COMPONENT(ModPackStoreBuyThanks);

using localization::Localization;

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

Ref<ModStore> OpenModStore() {
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    return store && store->IsOpen() ? store : nullptr;
}

void FillTexts(const ModItem& mod, const Ref<Label>& name, const Ref<Label>& type, const Ref<Label>& level,
               const Ref<Label>& description, const Ref<Label>& duration) {
    const ModData& data = *mod.ModInfo();
    if (name) name->SetText(data.Title());
    if (type) type->SetText(data.ModTypeString());
    if (level) level->SetText(Localization::Format("ModLvl", mod.CurrentLevel()));
    if (description) description->SetText(const_cast<ModItem&>(mod).ModDesciption());
    if (!duration) return;
    const auto* temporary = mod.ModInfo().As<TemporaryModData>();
    duration->GetSceneObject().SetActive(temporary != nullptr);
    if (temporary) duration->SetText(temporary->DurationString());
}

}  // namespace

void ModBuyThanks::Describe(Fields& fields) {
    BuyThanks::Describe(fields);
    fields.Method("SkipAnimation", &ModBuyThanks::SkipAnimation);
}

void ModBuyThanks::Init(const std::vector<ModItemPtr>& mods) {
    _mods = mods;
}

void ModBuyThanks::ShowModBuyThanks(std::function<void()> dismissed) {
    _dismissedCallback = std::move(dismissed);
    Show();
}

void ModBuyThanks::UpdateState(GatchaBoxAnim) {}

void ModBuyThanks::SkipAnimation() {}

void ModBuyThanks::OnWillDismiss() {
    BuyThanks::OnWillDismiss();
    if (auto callback = std::exchange(_dismissedCallback, nullptr)) callback();
}

void NewSingleModUi::Describe(Fields& fields) {
    fields("_contentGO", _contentGO);
    fields("_modNameLbl", _modNameLbl);
    fields("_modTypeLbl", _modTypeLbl);
    fields("_modDescLbl", _modDescLbl);
    fields("_modLvlLbl", _modLvlLbl);
    fields("_tempModDuration", _tempModDuration);
    fields("_btnConfirmSingle", _btnConfirmSingle);
    fields("_multipleBtnsContainer", _multipleBtnsContainer);
    fields("_modModelTransform", _modModelTransform);
    fields("_audio", _audio);
    fields("_modelMoveDuration", _modelMoveDuration);
    fields.Method("OnPressedConfirm", &NewSingleModUi::OnPressedConfirm);
    fields.Method("OnPressedGoToMods", &NewSingleModUi::OnPressedGoToMods);
}

void NewSingleModUi::SetUpInfo(const ModItemPtr& mod) {
    if (!mod) throw ArgumentError("ModInfoPopUp.SetUpInfo: null reference of mod!");
    _modObj = mod;
    mod->UpdateStats();
    FillTexts(*mod, _modNameLbl, _modTypeLbl, _modLvlLbl, _modDescLbl, _tempModDuration);
}

void NewSingleModUi::Show() {
    GetSceneObject().SetActive(true);
}

void NewSingleModUi::Dismiss() {
    GetSceneObject().SetActive(false);
}

void NewSingleModUi::OnEnable() {
    _flying = false;
    SetActive(_contentGO, true);
    const bool overStore = OpenModStore() != nullptr;
    SetActive(_btnConfirmSingle, overStore);
    SetActive(_multipleBtnsContainer, !overStore);
}

void NewSingleModUi::OnPressedConfirm() {
    if (_flying) return;
    if (OpenModStore()) {
        _flying = true;
        StartRoutine(AnimateModel());
        return;
    }
    if (_modBuyThanks) _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
}

void NewSingleModUi::OnPressedGoToMods() {
    if (OpenModStore()) return;
    if (_modBuyThanks) _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
    if (const Ref<menus::MenusUiControl> control = FindObjectOfType<menus::MenusUiControl>())
        control->ShowScreen(menus::MenusScreen::ModStore);
}

Routine NewSingleModUi::AnimateModel() {
    // The store's grid lays itself out first.
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    SetActive(_contentGO, false);
    const Ref<ModStore> store = OpenModStore();
    Ref<Transform> target = store && _modObj ? store->GetOwnedModUiTransform(*_modObj) : nullptr;
    if (_modModelTransform && target) {
        if (_audio) _audio->PlayModMovementSound();
        const Vector3 start = _modModelTransform->Position();
        const Vector3 end = target->Position();
        for (float t = 0; t < _modelMoveDuration; t += Time::DeltaTime()) {
            const float share = std::clamp(t / _modelMoveDuration, 0.0F, 1.0F);
            const float eased = share * share * (3 - 2 * share);
            _modModelTransform->SetPosition(start + (end - start) * eased);
            const float scale = 1 - 0.6F * eased;
            _modModelTransform->SetLocalScale({scale, scale, 1});
            co_await NextFrame();
        }
        _modModelTransform->SetLocalScale({1, 1, 1});
        _modModelTransform->SetPosition(start);
    }
    if (store) store->MustUpdateOwnedModsUi();
    if (_modBuyThanks) _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
}

void NewMultipleModUi::Describe(Fields& fields) {
    fields("_contentGO", _contentGO);
    fields("_modNames", _modNames);
    fields("_modLvls", _modLvls);
}

void NewMultipleModUi::SetUpInfo(const std::vector<ModItemPtr>& mods, bool skippedAnim) {
    _skippedAnim = skippedAnim;
    for (std::size_t i = 0; i < _modNames.size(); ++i) {
        const bool has = i < mods.size() && mods[i] && mods[i]->ModInfo();
        if (_modNames[i]) {
            _modNames[i]->GetSceneObject().SetActive(has);
            if (has) _modNames[i]->SetText(mods[i]->ModInfo()->Title());
        }
        if (i < _modLvls.size() && _modLvls[i]) {
            _modLvls[i]->GetSceneObject().SetActive(has);
            if (has) _modLvls[i]->SetText(Localization::Format("ModLvl", mods[i]->CurrentLevel()));
        }
    }
}

void NewMultipleModUi::Show() {
    GetSceneObject().SetActive(true);
    SetActive(_contentGO, true);
}

void NewMultipleModUi::Dismiss() {
    GetSceneObject().SetActive(false);
}

void ModStoreBuyThanks::Describe(Fields& fields) {
    ModBuyThanks::Describe(fields);
    fields("_boxOpenUi", _boxOpenUi);
    fields("_newModInfoUi", _newModInfoUi);
}

void ModStoreBuyThanks::Init(const std::vector<ModItemPtr>& mods) {
    if (mods.empty() || !mods.front()) throw ArgumentError("ModStoreBuyThanks: Tried to init with no Mod");
    _mods = {mods.front()};
    _modObj = mods.front();
}

void ModStoreBuyThanks::OnEnable() {
    ModBuyThanks::OnEnable();
    if (_boxOpenUi) _boxOpenUi->SetBuyThanks(this);
    if (_newModInfoUi) _newModInfoUi->SetBuyThanks(this);
    UpdateState(GatchaBoxAnim::StartBoxAnim);
}

void ModStoreBuyThanks::OnDisable() {
    if (const Ref<ModStore> store = OpenModStore()) store->MustUpdateOwnedModsUi();
    ModBuyThanks::OnDisable();
}

void ModStoreBuyThanks::UpdateState(GatchaBoxAnim state) {
    switch (state) {
        case GatchaBoxAnim::StartBoxAnim:
            if (_newModInfoUi) _newModInfoUi->Dismiss();
            if (_boxOpenUi && _modObj) _boxOpenUi->StartOpenGatchaAnimation({_modObj});
            return;
        case GatchaBoxAnim::FinishedBoxAnim:
            if (_newModInfoUi && _modObj) {
                _newModInfoUi->SetUpInfo(_modObj);
                _newModInfoUi->Show();
            }
            return;
        case GatchaBoxAnim::DismissPopup:
            if (_newModInfoUi) _newModInfoUi->Dismiss();
            if (_boxOpenUi) _boxOpenUi->Dismiss();
            if (CanDismiss()) Dismiss();
            return;
    }
    Log::Warning("ModStorebuyThanks: Invalid State!!!");
}

void ModStoreBuyThanks::SkipAnimation() {
    if (_boxOpenUi && _modObj) _boxOpenUi->SkipAnimation({_modObj});
}

void ModPackStoreBuyThanks::Describe(Fields& fields) {
    ModBuyThanks::Describe(fields);
    fields("_boxOpenUi", _boxOpenUi);
    fields("_newModInfoUi", _newModInfoUi);
    fields.Method("GoToStore", &ModPackStoreBuyThanks::GoToStore);
    fields.Method("Close", &ModPackStoreBuyThanks::Close);
}

void ModPackStoreBuyThanks::Init(const std::vector<ModItemPtr>& mods) {
    _mods = mods;
}

void ModPackStoreBuyThanks::OnEnable() {
    ModBuyThanks::OnEnable();
    if (_boxOpenUi) _boxOpenUi->SetBuyThanks(this);
    _skippedAnim = false;
    UpdateState(GatchaBoxAnim::StartBoxAnim);
}

void ModPackStoreBuyThanks::UpdateState(GatchaBoxAnim state) {
    switch (state) {
        case GatchaBoxAnim::StartBoxAnim:
            if (_newModInfoUi) _newModInfoUi->Dismiss();
            if (_boxOpenUi) _boxOpenUi->StartOpenGatchaAnimation(_mods);
            return;
        case GatchaBoxAnim::FinishedBoxAnim:
            if (_newModInfoUi) {
                _newModInfoUi->SetUpInfo(_mods, _skippedAnim);
                _newModInfoUi->Show();
            }
            return;
        case GatchaBoxAnim::DismissPopup:
            if (_newModInfoUi) _newModInfoUi->Dismiss();
            if (_boxOpenUi) _boxOpenUi->Dismiss();
            if (CanDismiss()) Dismiss(false);
            return;
    }
    Log::Warning("ModPackStoreBuyThanks: Invalid State!!!");
}

void ModPackStoreBuyThanks::SkipAnimation() {
    _skippedAnim = true;
    if (_boxOpenUi) _boxOpenUi->SkipAnimation(_mods);
}

void ModPackStoreBuyThanks::GoToStore() {
    if (const Ref<menus::MenusUiControl> control = FindObjectOfType<menus::MenusUiControl>())
        control->ShowScreen(menus::MenusScreen::ModStore);
    UpdateState(GatchaBoxAnim::DismissPopup);
}

void ModPackStoreBuyThanks::Close() {
    if (const Ref<ModStore> store = OpenModStore()) store->MustUpdateOwnedModsUi();
    UpdateState(GatchaBoxAnim::DismissPopup);
}

}  // namespace karvex::mods
