#include "game/profilehub/nest/nest_character.h"

#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/geared_character_views.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(DezivesNestCharacterManager);
KARVEX_COMPONENT(CharacterContainerDownloadSetup);

namespace {

/// Far below the scene and apart from every other stage, so that no other camera sees the figure.
constexpr Vector3 StagePlace{0, -320, 0};

}  // namespace

void DezivesNestCharacterManager::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("model", _model);
    fields.Required("turnTable", _turnTable);
    fields("lightAnimator", _lightAnimator);
    fields.Required("stage", _stage);
    fields.Required("camera", _camera);
    fields.Required("picture", _picture);
}

void DezivesNestCharacterManager::OnCreate() {
    // The stage leaves the interface, whose space is the screen's pixels, for a place of its own in the world.
    _stage->GetTransform().SetParent(nullptr, false);
    _stage->GetTransform().SetPosition(StagePlace);
    // The Nest's character carries the selected weapon, and is dressed again once a burst of changes has ended.
    _model->SetRedressDelay(RedressDelay);
    _model->SetShowsWeapon(true);
    // The turn table is the gears overlay's, from the close-up's arrival to its closing.
    _turnTable->SetEnabled(false);
    if (_lightAnimator) {
        for (const Ref<Light>& light : _lightAnimator->GetComponentsInChildren<Light>(true))
            _lamps.emplace_back(&light->GetTransform(), light->GetTransform().LocalRotation());
    }
}

// Moved before it is switched on: the picture fills the container it is put in, and a rect that fills its container
// has no size of its own to keep.
void DezivesNestCharacterManager::EnableCharacter(Transform& parent) {
    GetTransform().SetParent(parent, false);
    GetTransform().SetAsLastSibling();
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) rect->Fill();
    GetSceneObject().SetActive(true);
}

void DezivesNestCharacterManager::OnEnable() {
    // The stage is lit and drawn only while the Nest shows the figure; once on, its model dresses itself.
    _stage->SetActive(true);
}

void DezivesNestCharacterManager::OnDisable() {
    // Disabled as its scene is torn down, the manager may have lost its stage first.
    if (_stage) _stage->SetActive(false);
}

void DezivesNestCharacterManager::OnDestroy() {
    if (_stage) Destroy(*_stage);
    if (_texture) Destroy(_texture);
}

void DezivesNestCharacterManager::OnLateUpdate() {
    // The camera draws at the picture's size on screen, which a close-up enlarges.
    FitCameraPicture(*_picture, *_camera, _texture);
    // The tabs and overlays carry, and turn, the widgets that hold the lamps; their light must not turn.
    for (const auto& [lamp, rotation] : _lamps) {
        if (lamp) lamp->SetRotation(rotation);
    }
}

void DezivesNestCharacterManager::ResetCharacter() {
    _model->ResetCharacter();
}

void DezivesNestCharacterManager::ChangeModelGear(gear::GearSlot slot, const Ref<gear::GearData>& gear) {
    if (!gear) return;
    _model->ChangeModelGear(slot, gear);
    // A new model comes opaque, whatever fade the rest of the character shows.
    _model->HighlightMaterials(gear->Slot(), false, false, false);
}

bool DezivesNestCharacterManager::Wears(const gear::GearData& gear) const {
    return _model->Builder()->GearIn(gear.Slot()).Get() == &gear;
}

void DezivesNestCharacterManager::SetAllOpaque() {
    _model->SetAllOpaque();
}

void DezivesNestCharacterManager::SetAllTransparent() {
    _model->SetAllTransparent();
}

void DezivesNestCharacterManager::HighlightMaterials(gear::GearSlot slot, bool setDependencies, bool inverted,
                                                     bool onlyTier0) {
    _model->HighlightMaterials(slot, setDependencies, inverted, onlyTier0);
}

void CharacterContainerDownloadSetup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("status", _status);
}

void CharacterContainerDownloadSetup::OnEnable() {
    // Enabled as the application closes, it has no gear downloads to show.
    if (!App::IsValid()) return;
    _status->GetSceneObject().SetActive(true);
    _status->SetSelectedBundle(App::GearManager().Downloader());
    _status->OnDownloadDone.Subscribe(this, &CharacterContainerDownloadSetup::OnDownloadDone);
}

void CharacterContainerDownloadSetup::OnDisable() {
    if (_status) _status->OnDownloadDone.UnsubscribeAll(this);
}

void CharacterContainerDownloadSetup::OnDownloadDone() {
    _status->GetSceneObject().SetActive(false);
}

}  // namespace karvex::profilehub
