#include "game/mods/views/mod_buy_thanks.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/holdings.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_3d_view.h"
#include "game/mods/views/mod_store.h"

namespace karvex::mods {

KARVEX_COMPONENT(NewSingleModUi);
KARVEX_COMPONENT(NewMultipleModUi);
KARVEX_COMPONENT(ModStoreBuyThanks);
KARVEX_COMPONENT(ModPackStoreBuyThanks);

using localization::Localization;

namespace {

/// The mod store when it is active and enabled. The thanks popups and the reveals are preloaded apart from the menus'
/// scene, so they look the store up when they first need it rather than have their templates name it; a store made
/// again with the menus leaves the one held empty, and the next look finds the new one.
Ref<ModStore> OpenModStore(Ref<ModStore>& held) {
    if (!held) held = FindObjectOfType<ModStore>();
    return held && held->IsOpen() ? held : nullptr;
}

}  // namespace

void ModBuyThanks::Describe(Fields& fields) {
    BuyThanks::Describe(fields);
    fields.Method("SkipAnimation", &ModBuyThanks::SkipAnimation);
}

void ModBuyThanks::ShowModBuyThanks(std::function<void()> dismissed) {
    _dismissedCallback = std::move(dismissed);
    Show();
}

void ModBuyThanks::OnWillDismiss() {
    BuyThanks::OnWillDismiss();
    if (auto callback = std::exchange(_dismissedCallback, nullptr)) callback();
}

void ModBuyThanks::OnDisable() {
    // The shared view shows nothing once its popup is gone, however the popup was closed: closed otherwise than by
    // its last stage (the pack's close button, a popup shown over it), it would leave the models over the menus.
    if (ModManager* manager = app::Holdings::Find<ModManager>()) {
        if (const Ref<SceneObject>& view = manager->Mod3DViewInstance()) view->SetActive(false);
    }
    BuyThanks::OnDisable();
}

void NewSingleModUi::Describe(Fields& fields) {
    ModPopupWindow::Describe(fields);
    fields.Required("_contentGO", _contentGO);
    fields.Required("_windowBgTween", _windowBgTween);
    fields.Required("_modNameLbl", _modNameLbl);
    fields.Required("_modTypeLbl", _modTypeLbl);
    fields.Required("_modDescLbl", _modDescLbl);
    fields.Required("_modLvlLbl", _modLvlLbl);
    fields.Required("_tempModDuration", _tempModDuration);
    fields.Required("_descriptionBg", _descriptionBg);
    fields.Required("_btnConfirmSingle", _btnConfirmSingle);
    fields.Required("_multipleBtnsContainer", _multipleBtnsContainer);
    fields("_ownedModsTopLeft", _ownedModsTopLeft);
    fields("_modelMoveCurve", _modelMoveCurve);
    fields("_modelMoveDuration", _modelMoveDuration);
    fields.Method("OnPressedConfirm", &NewSingleModUi::OnPressedConfirm);
    fields.Method("OnPressedGoToMods", &NewSingleModUi::OnPressedGoToMods);
}

void NewSingleModUi::OnCreate() {
    ModPopupWindow::OnCreate();
    StartRoutine(LoadNewInfoUI());
}

Routine NewSingleModUi::LoadNewInfoUI() {
    ModStoreAssets& assets = app::App::ModManager().ModAssets().ModStoreAssets();
    assets.LoadTextures();
    while (!assets.StorePopupBg()) co_await NextFrame();
    _descriptionBg->SetTexture(assets.StorePopupBg());
}

void NewSingleModUi::SetUpInfo(const ModItemPtr& mod) {
    if (!mod) throw ArgumentError("ModInfoPopUp.SetUpInfo: null reference of mod!");
    _modObj = mod;
    const ModData& data = *mod->ModInfo();
    _modNameLbl->SetText(data.Title());
    _modTypeLbl->SetText(data.ModTypeString());
    _modLvlLbl->SetText(Localization::Format("ModLvl", mod->CurrentLevel()));
    _modDescLbl->SetText(mod->ModDesciption());
    mod->UpdateStats();
    const auto* temporary = mod->ModInfo().As<TemporaryModData>();
    _tempModDuration->GetSceneObject().SetActive(temporary != nullptr);
    if (temporary) _tempModDuration->SetText(temporary->DurationString());
}

bool NewSingleModUi::IsOverModStore() {
    return OpenModStore(_modStore) != nullptr;
}

void NewSingleModUi::OnEnable() {
    ModPopupWindow::OnEnable();
    _flying = false;
    const bool overStore = IsOverModStore();
    if (overStore) StartRoutine(GetTargetPosition());
    StartRoutine(SetUpMod3DUI());
    _btnConfirmSingle->SetActive(overStore);
    _multipleBtnsContainer->SetActive(!overStore);
}

void NewSingleModUi::OnDisable() {
    _contentGO->SetActive(true);
    ModPopupWindow::OnDisable();
}

Routine NewSingleModUi::GetTargetPosition() {
    // The store's grid lays itself out first.
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    if (_ownedModsTopLeft) {
        _animTargetWorldPos = _ownedModsTopLeft->Position();
    } else if (IsOverModStore()) {
        // The reveal is preloaded with the popups, apart from the menus' scene, and a template can point only at
        // objects of its own: the marker at the owned grid's corner cannot be named here, so the store gives it.
        _animTargetWorldPos = _modStore->OwnedGridTopLeft();
    }
}

Routine NewSingleModUi::SetUpMod3DUI() {
    while (!HasMod3DView() || !_modObj) co_await NextFrame();
    SetMod3DViewActive(true);
    if (const Ref<Mod3DModel>& model = _mod3DView->SingleMod()) _modModelTransform = &model->GetTransform();
}

void NewSingleModUi::OnPressedConfirm() {
    // A second tap during the flight would start a second one, and the popup would be closed twice.
    if (_flying) return;
    if (IsOverModStore()) {
        _flying = true;
        StartRoutine(AnimateModel());
        return;
    }
    SetMod3DViewActive(false);
    _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
}

void NewSingleModUi::OnPressedGoToMods() {
    if (IsOverModStore()) return;
    SetMod3DViewActive(false);
    _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
    if (!_control) _control = menus::MenusUiControl::Find();
    if (_control) _control->ShowScreen(menus::MenusScreen::ModStore);
}

float NewSingleModUi::Ease(float counter, float duration) const {
    // A phase of no length (a flight authored without a duration) is over at once rather than divided by nought.
    const float t = duration > 0 ? std::clamp(counter / duration, 0.0F, 1.0F) : 1.0F;
    return std::clamp(_modelMoveCurve.Evaluate(t), 0.0F, 1.0F);
}

Routine NewSingleModUi::AnimateModel() {
    const Ref<Mod3DModelView> view = _mod3DView;
    const Ref<Camera> camera = view ? view->ModCamera() : nullptr;
    const Ref<Mod3DModel> model = view ? view->SingleMod() : nullptr;
    // A view without its camera or single model has nothing to fly: the reveal closes as a finished flight does.
    if (!view || !camera || !model) {
        _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
        co_return;
    }
    // Positions are taken on the camera's picture, which covers the screen as the widgets do.
    const Vector3 start = camera->WorldToScreenPoint(view->ModStorePopupPos());
    const float endZ = camera->WorldToScreenPoint(view->ModStoreOwnedPos()).z;
    if (const Ref<Tweener> own = GetComponent<Tweener>()) own->PlayReverse();
    _windowBgTween->PlayReverse();
    _windowBgTween->ResetToBeginning();
    _windowBgTween->PlayReverse();
    const float duration = _modelMoveDuration;
    const float durHor = 0.6F * duration;
    const float durWait = 0.1F * duration;
    const float durVer = duration - durHor - durWait;
    // A widget's world position is its point on the screen, in pixels, so the tile's and the marker's are taken as
    // they are.
    const Ref<Transform> tile = IsOverModStore() && _modObj ? _modStore->GetOwnedModUiTransform(*_modObj) : nullptr;
    const Vector3 target = tile ? tile->Position() : _animTargetWorldPos;
    model->SetMustRotate(false);
    Transform& mesh = model->ModMeshGO() ? model->ModMeshGO()->GetTransform() : model->GetTransform();
    const Quaternion turned = mesh.Rotation();
    if (view->GatchaAudioPlayer()) view->GatchaAudioPlayer()->PlayModMovementSound();
    // The model's transform as taken when the popup showed; the view's single model when the flight comes first.
    Transform& moved = _modModelTransform ? *_modModelTransform : model->GetTransform();

    float counter = 0;
    while (counter <= durHor) {
        counter += Time::DeltaTime();
        const float e = Ease(counter, durHor);
        const Vector3 now = camera->WorldToScreenPoint(moved.Position());
        moved.SetPosition(
            camera->ScreenToWorldPoint({start.x + (target.x - start.x) * e, now.y, start.z + (endZ - start.z) * e}));
        mesh.SetRotation(Quaternion{turned.x, turned.y * (1 - e), turned.z, turned.w});
        co_await NextFrame();
    }
    co_await Seconds(durWait);
    counter = 0;
    while (counter <= durVer) {
        counter += Time::DeltaTime();
        const float e = Ease(counter, durVer);
        const Vector3 now = camera->WorldToScreenPoint(moved.Position());
        moved.SetPosition(camera->ScreenToWorldPoint({now.x, start.y + (target.y - start.y) * e, now.z}));
        co_await NextFrame();
    }
    StartRoutine(WaitForMovementSound());
}

Routine NewSingleModUi::WaitForMovementSound() {
    const Ref<Mod3DModelView> view = _mod3DView;
    if (view && view->SingleMod() && view->SingleMod()->ModMeshGO()) view->SingleMod()->ModMeshGO()->SetActive(false);
    if (IsOverModStore()) _modStore->MustUpdateOwnedModsUi();
    while (app::App::AudioEnabled() && view && view->GatchaAudioPlayer() && view->GatchaAudioPlayer()->IsPlaying())
        co_await NextFrame();
    SetMod3DViewActive(false);
    _modBuyThanks->UpdateState(GatchaBoxAnim::DismissPopup);
}

void NewMultipleModUi::Describe(Fields& fields) {
    ModPopupWindow::Describe(fields);
    fields.Required("_contentGO", _contentGO);
    fields("_modNames", _modNames);
    fields("_modLvls", _modLvls);
    fields("_modelMoveDuration", _modelMoveDuration);
    fields("_modelMoveCurve", _modelMoveCurve);
}

void NewMultipleModUi::SetUpInfo(const std::vector<ModItemPtr>& mods, bool skippedAnim) {
    for (std::size_t i = 0; i < _modNames.size(); ++i) {
        // Labels past the mods are hidden, or they would name an earlier box's.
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
    _skippedAnim = skippedAnim;
}

void NewMultipleModUi::Hide3DViewModels() {
    if (_mod3DView && _mod3DView->MultipleModsParentGo()) _mod3DView->MultipleModsParentGo()->SetActive(false);
}

void NewMultipleModUi::OnEnable() {
    ModPopupWindow::OnEnable();
    StartRoutine(SetUpMod3DUI());
}

void NewMultipleModUi::OnDisable() {
    _contentGO->SetActive(true);
    SetMod3DViewActive(false);
    ModPopupWindow::OnDisable();
}

Routine NewMultipleModUi::SetUpMod3DUI() {
    while (!HasMod3DView()) co_await NextFrame();
    SetMod3DViewActive(true);
    _contentGO->SetActive(false);
    if (_skippedAnim) {
        _contentGO->SetActive(true);
    } else {
        StartRoutine(AnimateModels());
    }
}

float NewMultipleModUi::Ease(float counter, float duration) const {
    // As for the single reveal: a phase of no length is over at once.
    const float t = duration > 0 ? std::clamp(counter / duration, 0.0F, 1.0F) : 1.0F;
    return std::clamp(_modelMoveCurve.Evaluate(t), 0.0F, 1.0F);
}

Routine NewMultipleModUi::AnimateModels() {
    const Ref<Mod3DModelView> view = _mod3DView;
    const std::vector<Ref<Mod3DModel>> models = view->MultipleModList();
    const std::vector<Vector3> ends = view->PackStorePopupPos();
    if (ends.size() < models.size()) throw ArgumentError("Mod3DView: Not all Mods have a ShowPosition.");
    std::vector<Vector3> starts;
    for (const Ref<Mod3DModel>& model : models) starts.push_back(model ? model->GetTransform().Position() : Vector3{});
    const float duration = _modelMoveDuration;
    const float durHor = 0.6F * duration;
    const float durWait = 0.1F * duration;
    const float durVer = duration - durHor - durWait;
    if (view->GatchaAudioPlayer()) view->GatchaAudioPlayer()->PlayModMovementSound();
    float counter = 0;
    while (counter <= durHor) {
        counter += Time::DeltaTime();
        const float e = Ease(counter, durHor);
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (!models[i]) continue;
            models[i]->GetTransform().SetPosition({starts[i].x + (ends[i].x - starts[i].x) * e, starts[i].y,
                                                   starts[i].z + (ends[i].z - starts[i].z) * e});
        }
        co_await NextFrame();
    }
    _contentGO->SetActive(true);
    co_await Seconds(durWait);
    counter = 0;
    while (counter <= durVer) {
        counter += Time::DeltaTime();
        const float e = Ease(counter, durVer);
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (!models[i]) continue;
            const Vector3 now = models[i]->GetTransform().Position();
            models[i]->GetTransform().SetPosition({now.x, starts[i].y + (ends[i].y - starts[i].y) * e, now.z});
        }
        co_await NextFrame();
    }
}

void ModStoreBuyThanks::Describe(Fields& fields) {
    ModBuyThanks::Describe(fields);
    fields.Required("_windowBg", _windowBg);
    fields.Required("_boxOpenUi", _boxOpenUi);
    fields.Required("_newModInfoUi", _newModInfoUi);
}

void ModStoreBuyThanks::Init(const std::vector<ModItemPtr>& mods) {
    // An empty first entry is as good as no mod: there would be nothing to open the box on.
    if (mods.empty() || !mods.front()) throw ArgumentError("ModStoreBuyThanks: Tried to init with no Mod");
    _modObj = mods.front();
}

void ModStoreBuyThanks::OnEnable() {
    ModBuyThanks::OnEnable();
    _boxOpenUi->SetBuyThanks(this);
    _newModInfoUi->SetBuyThanks(this);
    UpdateState(GatchaBoxAnim::StartBoxAnim);
}

void ModStoreBuyThanks::OnDisable() {
    if (const Ref<ModStore> store = OpenModStore(_modStore)) store->MustUpdateOwnedModsUi();
    ModBuyThanks::OnDisable();
}

void ModStoreBuyThanks::UpdateState(GatchaBoxAnim state) {
    switch (state) {
        case GatchaBoxAnim::StartBoxAnim:
            // The background fades in from its start however far an earlier showing took it.
            _windowBg->PlayForward();
            _windowBg->ResetToBeginning();
            _windowBg->PlayForward();
            // Hidden at once, through its own dismissal, so that the popups know it has gone.
            _newModInfoUi->Dismiss(true);
            if (_boxOpenUi->HasMod3DView()) _boxOpenUi->Mod3DView()->SetUpSingleAnimate(_modObj);
            _boxOpenUi->Show();
            return;
        case GatchaBoxAnim::FinishedBoxAnim:
            if (_boxOpenUi->CanDismiss()) _boxOpenUi->Dismiss();
            _newModInfoUi->SetUpInfo(_modObj);
            _newModInfoUi->Show();
            return;
        case GatchaBoxAnim::DismissPopup:
            _windowBg->GetSceneObject().SetActive(true);
            if (_newModInfoUi->CanDismiss()) _newModInfoUi->Dismiss();
            if (_boxOpenUi->CanDismiss()) _boxOpenUi->Dismiss();
            if (CanDismiss()) Dismiss();
            return;
    }
    Log::Debug("ModStorebuyThanks: Invalid State!!!");
}

void ModStoreBuyThanks::SkipAnimation() {
    _boxOpenUi->SkipAnimation(_modObj);
}

void ModPackStoreBuyThanks::Describe(Fields& fields) {
    ModBuyThanks::Describe(fields);
    fields.Required("_boxOpenUi", _boxOpenUi);
    fields.Required("_newModInfoUi", _newModInfoUi);
    fields.Method("GoToStore", &ModPackStoreBuyThanks::GoToStore);
    fields.Method("Close", &ModPackStoreBuyThanks::Close);
}

void ModPackStoreBuyThanks::Init(const std::vector<ModItemPtr>& mods) {
    // A list is always given, so there is no missing one to refuse; an empty one is taken as it is.
    _newModList = mods;
}

bool ModPackStoreBuyThanks::BlockBack() {
    if (const Ref<ModStore> store = OpenModStore(_modStore)) store->MustUpdateOwnedModsUi();
    return false;
}

void ModPackStoreBuyThanks::ReleaseBack() {
    if (_control) _control->CanGoBack.Remove(this);
}

void ModPackStoreBuyThanks::Dismiss(bool instant) {
    ReleaseBack();
    _newModInfoUi->Hide3DViewModels();
    if (_newModInfoUi->CanDismiss()) _newModInfoUi->Dismiss();
    if (_boxOpenUi->CanDismiss()) _boxOpenUi->Dismiss();
    ModBuyThanks::Dismiss(instant);
}

void ModPackStoreBuyThanks::OnEnable() {
    ModBuyThanks::OnEnable();
    // Preloaded apart from the menus' scene: the shell is looked up as the popup shows.
    _control = menus::MenusUiControl::Find();
    if (_control) _control->CanGoBack.Add(this, [this] { return BlockBack(); });
    _boxOpenUi->SetBuyThanks(this);
    _skippedAnim = false;
    UpdateState(GatchaBoxAnim::StartBoxAnim);
}

void ModPackStoreBuyThanks::OnDisable() {
    // However the popup closes, the back key is free again.
    ReleaseBack();
    ModBuyThanks::OnDisable();
}

void ModPackStoreBuyThanks::UpdateState(GatchaBoxAnim state) {
    switch (state) {
        case GatchaBoxAnim::StartBoxAnim:
            // As for one mod.
            _newModInfoUi->Dismiss(true);
            if (_boxOpenUi->HasMod3DView()) _boxOpenUi->Mod3DView()->SetUpMultipleAnimate(_newModList);
            _boxOpenUi->Show();
            return;
        case GatchaBoxAnim::FinishedBoxAnim:
            if (_boxOpenUi->CanDismiss()) _boxOpenUi->Dismiss();
            _newModInfoUi->SetUpInfo(_newModList, _skippedAnim);
            _newModInfoUi->Show();
            return;
        case GatchaBoxAnim::DismissPopup:
            if (_newModInfoUi->CanDismiss()) _newModInfoUi->Dismiss();
            if (_boxOpenUi->CanDismiss()) _boxOpenUi->Dismiss();
            if (CanDismiss()) Dismiss(false);
            return;
    }
    Log::Debug("ModPackStoreBuyThanks: Invalid State!!!");
}

void ModPackStoreBuyThanks::SkipAnimation() {
    _skippedAnim = true;
    _boxOpenUi->SkipAnimation(_newModList);
}

void ModPackStoreBuyThanks::GoToStore() {
    if (_control) _control->ShowScreen(menus::MenusScreen::ModStore);
    UpdateState(GatchaBoxAnim::DismissPopup);
}

}  // namespace karvex::mods
