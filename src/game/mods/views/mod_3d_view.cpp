/*
 * Shows mods as spinning 3D models over a popup: alone, in a row, or carried by a box that opens.
 * Mod3DViewSpawner waits for the mods bundle, makes the Mod3DModelView from its template and hands
 * it to the ModManager. Each set-up shows the view, resets it, then fills Mod3DModel plates with
 * mods; the animated ones also hang the plates on the box's joints. The box's events stop the spin
 * and, at delivery, bring the plates back to their holders, with _isSingle telling which set is in
 * use. Late updates keep the camera's picture above the highest popup that hosts the view.
 */
#include "game/mods/views/mod_3d_view.h"

#include <algorithm>
#include <stack>

#include "base/errors.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "game/app/holdings.h"
#include "game/graphics/effects/transform_animators.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_box_opening.h"
#include "game/mods/views/mod_popup_window.h"

namespace karvex::mods {

KARVEX_COMPONENT(Mod3DModel);
KARVEX_COMPONENT(Mod3DModelView);
KARVEX_COMPONENT(Mod3DViewSpawner);

namespace {

/// The background names' places in the mod assets' list.
constexpr int UpgradableModelBg = 4;
constexpr int TemporaryModelBg = 5;
// Local scale of a model while a joint carries it, a fifth on each axis; ResetModel clears it
// again when the view is next reset.
constexpr float JointScale = 0.2F;

// Looked up afresh at each call rather than kept, since the manager can be absent before the menus
// are up and after they are torn down; the spawner's routines test the result for null.
ModManager* Manager() {
    return app::Holdings::Find<ModManager>();
}

// Painting goes through the renderer's own material, so that the models of a row can each show a
// different mod.
Ref<Material> OwnMaterialOf(const Ref<Renderer>& renderer) {
    return &renderer->OwnMaterial();
}

// Each model of the row that exists, as the view is reset.
void ResetModel(const Ref<Mod3DModel>& model, const Ref<SceneObject>& holder) {
    if (!model) return;
    model->GetTransform().SetParent(holder->GetTransform(), false);
    model->GetSceneObject().SetActive(true);
    // Clears what a show position or a joint left on the model, including the joint's scale; the
    // models are reused by each set-up, so the next one must not inherit it.
    core::KarvexUtils::ResetLocal(model->GetTransform());
    if (const Ref<SceneObject>& mesh = model->ModMeshGO()) {
        mesh->SetActive(true);
        mesh->GetTransform().SetRotation(Quaternion::Identity);
    }
}

/// Puts a model that the box carried back in its holder where it stands, spinning.
void Deliver(const Ref<Mod3DModel>& model, const Ref<SceneObject>& holder) {
    model->SetMustRotate(true);
    model->GetTransform().SetParent(holder->GetTransform(), true);
}

}  // namespace

void Mod3DModel::Describe(Fields& fields) {
    fields.Required("_modMeshGO", _modMeshGO);
    fields.Required("_modBg", _modBg);
    fields.Required("_modIconFront", _modIconFront);
    fields.Required("_modIconBack", _modIconBack);
    fields.Required("_rotator", _rotator);
}

bool Mod3DModel::MustRotate() const {
    return _rotator->Enabled();
}

void Mod3DModel::SetMustRotate(bool rotate) {
    _rotator->SetEnabled(rotate);
}

void Mod3DModel::GetModBG(const ModItem& mod, const Ref<Material>& material) {
    Manager()->ModAssets().ModBgTextures().SetModModelBg(material,
                                                         mod.IsTemporary() ? TemporaryModelBg : UpgradableModelBg);
}

// Without a mod the model keeps its earlier mod and pictures. The box set-ups pass ignoreShowPos
// as true with an empty position, because there the joint decides where the model stands; the
// displays pass false and a world position.
void Mod3DModel::SetUpMesh(const ModItemPtr& mod, Vector3 showPos, bool ignoreShowPos) {
    if (!mod) return;
    _modObj = mod;
    GetModBG(*mod, OwnMaterialOf(_modBg));
    const ModBgTextures& textures = Manager()->ModAssets().ModBgTextures();
    textures.SetModModelIcon(OwnMaterialOf(_modIconFront), *mod);
    textures.SetModModelIcon(OwnMaterialOf(_modIconBack), *mod);
    if (!ignoreShowPos) GetTransform().SetPosition(showPos);
    GetTransform().SetRotation(Quaternion::Identity);
}

void Mod3DModel::OnDisable() {
    // A model spins whenever it is shown next, unless told otherwise.
    SetMustRotate(true);
}

void GatchaBoxModJoints::Describe(Fields& fields) {
    fields("_centerMod", _centerMod);
    fields("_modJointsList", _modJointsList);
}

void Mod3DModelView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_modCamera", _modCamera);
    fields.Required("_singleModParentGo", _singleModParentGo);
    fields.Required("_singleMod", _singleMod);
    fields.Required("_multipleModsParentGo", _multipleModsParentGo);
    fields("_multipleModsList", _multipleModsList);
    fields("_renderLayerName", _renderLayerName);
    fields.Required("_gatchaBoxAnimator", _gatchaBoxAnimator);
    fields.Required("_gatchaBoxEvents", _gatchaBoxEvents);
    fields.Required("_gatchaAudioPlayer", _gatchaAudioPlayer);
    fields("_modJoints", _modJoints);
    fields.Required("_gatchaBoxStartPos", _gatchaBoxStartPos);
    fields.Required("_modStorePopupPosition", _modStorePopupPosition);
    fields.Required("_modStoreOwnedPosition", _modStoreOwnedPosition);
    fields("_packStorePopupPositions", _packStorePopupPositions);
    fields("_pictureDepthAbove", _pictureDepthAbove);
}

Vector3 Mod3DModelView::ModStorePopupPos() const {
    return _modStorePopupPosition->Position();
}

Vector3 Mod3DModelView::ModStoreOwnedPos() const {
    return _modStoreOwnedPosition->Position();
}

// World positions read from the markers at each call, in the markers' order; SetUpMultipleDisplay
// pairs positions with mods by index, so that order matters.
std::vector<Vector3> Mod3DModelView::PackStorePopupPos() const {
    std::vector<Vector3> positions;
    positions.reserve(_packStorePopupPositions.size());
    for (const Ref<Transform>& marker : _packStorePopupPositions) {
        positions.push_back(marker->Position());
    }
    return positions;
}

// Walks the tree with a stack of its own instead of recursion, the given object included. The
// camera draws by layer, so a child left on another layer would be missing from the picture.
void Mod3DModelView::FixChildLayers(SceneObject& sceneObject, int layer) {
    std::stack<Transform*> pending;
    pending.push(&sceneObject.GetTransform());
    while (!pending.empty()) {
        Transform* next = pending.top();
        pending.pop();
        next->GetSceneObject().SetLayer(layer);
        for (Transform* child : next->ChildPointers()) pending.push(child);
    }
}

void Mod3DModelView::OnCreate() {
    const int layer = Layers::NameToLayer(_renderLayerName);
    // A template naming a layer that the game does not have is content out of step: the view keeps the layers it was
    // made with rather than be put on none, and the fault is logged.
    if (layer >= 0) {
        FixChildLayers(GetSceneObject(), layer);
    } else {
        Log::Error("Mod3DModelView: there is no layer named " + _renderLayerName);
    }
    PopupView::OnCreate();
    // The camera's picture covers the screen over the popup that shows the view; touches go through it.
    Canvas& canvas = Canvas::Create("Mod3DViewPicture", _pictureDepthAbove);
    // Together with the picture's own raycast setting below, this keeps a canvas that lies above
    // the popup from swallowing the touches meant for the popup's buttons.
    canvas.SetBlocksRaycasts(false);
    _pictureCanvas = &canvas;
    Image& picture = SceneObject::Create("Picture", canvas.GetTransform()).AddComponent<Image>();
    picture.SetRaycastTarget(false);
    picture.SetFit(ImageFit::Stretch);
    picture.GetRect().Fill();
    _picture = &picture;
    // The canvas is no child of the view, so it does not follow the view's visibility by itself:
    // it starts in the view's state here, and OnEnable and OnDisable switch it afterwards.
    canvas.GetSceneObject().SetActive(GetSceneObject().ActiveInHierarchy());
}

void Mod3DModelView::OnDestroy() {
    if (_pictureCanvas) Destroy(_pictureCanvas->GetSceneObject());
    if (_texture) Destroy(_texture);
    PopupView::OnDestroy();
}

void Mod3DModelView::OnEnable() {
    PopupView::OnEnable();
    if (_pictureCanvas) _pictureCanvas->GetSceneObject().SetActive(true);
    // Resetting before subscribing means that the view starts from its resting state before it
    // listens to the box; OnDisable undoes this in reverse, dropping both handlers before its own
    // reset.
    ResetView();
    _gatchaBoxEvents->GatchaAnimStart.Subscribe(this, &Mod3DModelView::OnGatchaAnimStart);
    _gatchaBoxEvents->GatchaAnimModDelivered.Subscribe(this, &Mod3DModelView::OnGatchaAnimModDelivered);
}

void Mod3DModelView::OnDisable() {
    _gatchaBoxEvents->GatchaAnimStart.Unsubscribe(this, &Mod3DModelView::OnGatchaAnimStart);
    _gatchaBoxEvents->GatchaAnimModDelivered.Unsubscribe(this, &Mod3DModelView::OnGatchaAnimModDelivered);
    if (_pictureCanvas) _pictureCanvas->GetSceneObject().SetActive(false);
    ResetView();
    PopupView::OnDisable();
}

// Calling this again with the same popup changes nothing. Popups that are gone are dropped first,
// so the list does not grow as screens come and go.
void Mod3DModelView::AddHost(ModPopupWindow& host) {
    std::erase_if(_hosts, [](const Ref<ModPopupWindow>& known) { return !known; });
    if (std::ranges::find(_hosts, Ref<ModPopupWindow>(&host)) == _hosts.end()) _hosts.emplace_back(&host);
}

// The depth starts at _pictureDepthAbove and only rises from there. With 50 above and showing
// hosts on panels at depths 10 and 30, the candidates are 50, 60 and 80, and the picture goes to
// 80. Hidden hosts and hosts without a panel do not count.
void Mod3DModelView::FitPicture() {
    FitCameraPicture(*_picture, *_modCamera, _texture);
    // Just above the highest popup that shows the view, and below any popup opened over that one.
    int depth = _pictureDepthAbove;
    // A popup that showed the view may have gone with its screen since.
    for (const Ref<ModPopupWindow>& host : _hosts) {
        if (!host || !host->GetSceneObject().ActiveInHierarchy()) continue;
        const Ref<Panel> panel = host->GetComponentInParent<Panel>(true);
        if (panel) depth = std::max(depth, panel->Depth() + _pictureDepthAbove);
    }
    // The depth is worked out on each late update but written only when it differs.
    if (_pictureCanvas->Depth() != depth) _pictureCanvas->SetDepth(depth);
}

// Fitting here each time lets the picture follow hosts that open, close or change depth, without
// their having to tell the view.
void Mod3DModelView::OnLateUpdate() {
    FitPicture();
}

// The resting state that each set-up builds on: box off, both holders off, and the models back
// under their holders, even those still hanging on joints. Nothing is visible afterwards until a
// holder or the box is switched on.
void Mod3DModelView::ResetView() {
    _gatchaBoxAnimator->GetSceneObject().SetActive(false);
    if (_singleModParentGo && _singleMod) {
        _singleModParentGo->SetActive(false);
        ResetModel(_singleMod, _singleModParentGo);
    }
    if (_multipleModsParentGo) {
        _multipleModsParentGo->SetActive(false);
        for (const Ref<Mod3DModel>& model : _multipleModsList) ResetModel(model, _multipleModsParentGo);
    }
}

void Mod3DModelView::SetUpSingleDisplay(const ModItemPtr& mod, Vector3 showPos) {
    if (!mod) return;
    Show();
    // The reset has to come before the model is filled and placed, since it clears the model's
    // local transform and would undo the show position.
    ResetView();
    _isSingle = true;
    _singleMod->SetUpMesh(mod, showPos, false);
    _singleModParentGo->SetActive(true);
    // Needed because OnGatchaAnimStart stops all the models, not just those in the box, and a
    // delivery restarts only the set that was carried.
    _singleMod->SetMustRotate(true);
}

void Mod3DModelView::SetUpMultipleDisplay(const std::vector<ModItemPtr>& modList,
                                          const std::vector<Vector3>& showPosList) {
    // Checked before anything is touched, so a refused call leaves the view as it was. Three mods
    // with two positions throw; two mods with five positions are fine, and the spare positions go
    // unused.
    if (modList.size() > showPosList.size()) throw ArgumentError("Mod3DView: Not all Mods have a ShowPosition.");
    Show();
    ResetView();
    _isSingle = false;
    for (std::size_t i = 0; i < _multipleModsList.size(); ++i) {
        const Ref<Mod3DModel>& model = _multipleModsList[i];
        const bool shown = i < modList.size();
        model->GetSceneObject().SetActive(shown);
        if (!shown) continue;
        model->SetUpMesh(modList[i], showPosList[i], false);
        model->SetMustRotate(true);
    }
    _multipleModsParentGo->SetActive(true);
}

// Call it last in a set-up, with the models already on the joints and _isSingle set. It also
// relies on the earlier ResetView having switched the box off: a box that was still on would not
// be switched on anew, and its opening would not restart.
void Mod3DModelView::PlaceBox() {
    _gatchaBoxAnimator->GetTransform().SetPosition(_gatchaBoxStartPos->Position());
    // The animator starts its opening afresh each time its object is switched on.
    _gatchaBoxAnimator->GetSceneObject().SetActive(true);
}

void Mod3DModelView::SetUpSingleAnimate(const ModItemPtr& mod) {
    Show();
    ResetView();
    // The position is ignored: the joint places the model, whose local position is zeroed once it
    // hangs there.
    _singleMod->SetUpMesh(mod, {}, true);
    Transform& model = _singleMod->GetTransform();
    model.SetParent(_modJoints.CenterMod()->GetTransform(), false);
    model.SetLocalPosition({});
    model.SetLocalScale({JointScale, JointScale, JointScale});
    // Set before the box starts, as the delivery handler reads it to know which models to bring
    // back.
    _isSingle = true;
    PlaceBox();
}

void Mod3DModelView::SetUpMultipleAnimate(const std::vector<ModItemPtr>& modList) {
    Show();
    ResetView();
    Transform& holder = _multipleModsParentGo->GetTransform();
    // Taken once before the loop, because the holder loses a child at each step. With five models
    // and three mods, all five move to joints 0 to 4, the first three get mods and the last two
    // are switched off. ResetView must have run first, or models left on joints would not be
    // counted.
    const int count = holder.ChildCount();
    const std::vector<Ref<SceneObject>>& joints = _modJoints.ModJointList();
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(joints.size()))
            throw InvalidOperationError("Mod3DModelView: Not enough joints to animate the Mods!");
        if (holder.ChildCount() == 0) break;
        // Each model leaves the holder, so the first child is always the next one.
        Transform& child = holder.GetChild(0);
        child.SetParent(joints[i]->GetTransform(), false);
        child.SetLocalPosition({});
        child.SetLocalScale({JointScale, JointScale, JointScale});
        // A row opening with fewer mods than models carries only the mods it has, rather than read past the list.
        if (i < static_cast<int>(modList.size())) child.GetComponent<Mod3DModel>()->SetUpMesh(modList[i], {}, true);
        child.GetSceneObject().SetActive(i < static_cast<int>(modList.size()));
    }
    _isSingle = false;
    PlaceBox();
}

// Both tests are needed: the box's object may be on while its animator is disabled, and that does
// not count as opening.
bool Mod3DModelView::BoxIsRunning() const {
    return _gatchaBoxAnimator->GetSceneObject().ActiveInHierarchy() && _gatchaBoxAnimator->Enabled();
}

// The reset also hides the carried models, so the caller must set up a display to show the mods
// after a skip. A second call returns at once, as the reset has switched the box off.
void Mod3DModelView::SkipAnim() {
    if (!BoxIsRunning()) return;
    ResetView();
    if (_gatchaAudioPlayer->IsPlaying()) _gatchaAudioPlayer->StopAudio();
}

// Stops both the single model and the row, whichever is in the box, so that the box's animation
// alone moves what it carries.
void Mod3DModelView::OnGatchaAnimStart() {
    _singleMod->SetMustRotate(false);
    for (const Ref<Mod3DModel>& model : _multipleModsList) model->SetMustRotate(false);
}

void Mod3DModelView::OnGatchaAnimModDelivered() {
    if (_isSingle) {
        Deliver(_singleMod, _singleModParentGo);
        // The holder has been off since the set-up's reset, so the models brought back under it
        // stay hidden until this line.
        _singleModParentGo->SetActive(true);
        return;
    }
    // Models of the row that got no mod come back too, but they were switched off on their own and
    // stay unseen when the holder is switched on.
    for (const Ref<Mod3DModel>& model : _multipleModsList) Deliver(model, _multipleModsParentGo);
    _multipleModsParentGo->SetActive(true);
}

void Mod3DViewSpawner::Describe(Fields&) {}

void Mod3DViewSpawner::OnCreate() {
    _mod3DViewGo = nullptr;
    // The spawner keeps no list of the mod popups to set waiting: a popup is made only when first asked for, often
    // after this, so each one waits for the view itself as it is made.
    StartRoutine(WaitForModsBundle());
}

// Checks once a frame, since neither the manager nor its cached bundle need be there when the
// spawner is created. The view may have been asked for directly meanwhile, hence the test after
// the loop.
Routine Mod3DViewSpawner::WaitForModsBundle() {
    while (true) {
        ModManager* manager = Manager();
        if (manager && manager->IsCached()) break;
        co_await NextFrame();
    }
    if (!WasInstantiated()) InstantiateMod3DView();
}

void Mod3DViewSpawner::InstantiateMod3DView() {
    if (WasInstantiated() || _instantiating) return;
    _instantiating = true;
    StartRoutine(InstantiateRoutine());
}

Routine Mod3DViewSpawner::InstantiateRoutine() {
    ModManager* manager = Manager();
    // The menus torn down under the spawner: no manager is left to hand a view to.
    if (!manager) {
        // Cleared on this early way out as well; otherwise each later call to InstantiateMod3DView
        // would return without doing anything.
        _instantiating = false;
        co_return;
    }
    Mod3DViewAssets& assets = manager->ModAssets().Mod3DViewTemplate();
    assets.LoadMod3DTemplate();
    while (!assets.WasLoaded()) co_await NextFrame();
    const Ref<SceneObject> instance = Instantiate(assets.LoadedMod3DTemplate());
    // Recorded before _instantiating is cleared, with no wait in between, so there is no moment
    // when a second call could find both tests open.
    _mod3DViewGo = instance;
    // The view is handed over switched off; the set-ups call Show when a popup needs it.
    instance->SetActive(false);
    instance->GetTransform().SetParent(GetTransform(), false);
    core::KarvexUtils::ResetLocal(instance->GetTransform());
    _instantiating = false;
    // Looked up again because frames may have passed while the template loaded, and the manager
    // found at the start may be gone by now.
    if ((manager = Manager())) manager->SetMod3DViewRef(instance);
}

}  // namespace karvex::mods
