#include "game/profilehub/nest/nest_character.h"

#include <algorithm>

#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/rendering/world_to_texture.h"
#include "game/home/booth/dezive_model.h"
#include "game/home/slots/character_preview_slot.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(DezivesNestCharacterManager);
KARVEX_COMPONENT(CharacterContainerDownloadSetup);

namespace {

bundles::BundleSet CharacterBundles() {
    bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    if (bundles::IBundle* booth = App::Bundles().GetBundle(home::DeziveBoothAssetLoader::BundleName))
        needed.push_back(booth);
    return needed;
}

}  // namespace

DezivesNestCharacterManager::DezivesNestCharacterManager() = default;

DezivesNestCharacterManager::~DezivesNestCharacterManager() {
    if (_provider) _provider->Dispose();
}

void DezivesNestCharacterManager::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("turnTable", _turnTable);
    fields.Required("loading", _loading);
    fields("lightAnimator", _lightAnimator);
}

// Moved before it is switched on: the character's picture is made, on its first showing, at the size of the container
// it fills, and a rect that fills its container has no size of its own to keep.
void DezivesNestCharacterManager::EnableCharacter(Transform& parent) {
    GetTransform().SetParent(parent, false);
    GetTransform().SetAsLastSibling();
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) rect->Fill();
    GetSceneObject().SetActive(true);
}

void DezivesNestCharacterManager::OnEnable() {
    StopRoutine(_showing);
    _showing = StartRoutine(ShowWhenReady());
}

void DezivesNestCharacterManager::OnDisable() {
    StopRoutine(_showing);
}

Routine DezivesNestCharacterManager::ShowWhenReady() {
    const bundles::BundleSet needed = CharacterBundles();
    if (!App::Bundles().IsReady(needed)) {
        _loading->SetActive(true);
        App::Bundles().Request(needed);
        while (!App::Bundles().IsReady(needed)) co_await NextFrame();
    }
    _loading->SetActive(false);
    if (!_provider)
        _provider =
            std::make_unique<home::DeziveModelProvider>(std::make_unique<home::HomeScreenDeziveBoothAssetLoader>());
    const bool low = App::Quality().CurrentBaseQuality() == graphics::KarvexBaseQuality::Low;
    const Vector2 size = _turnTable->GetComponent<RectTransform>()->Size();
    try {
        const home::DeziveModelProvider::ModelHandler model = _provider->ShowDeziveModel(
            home::BoothSetupType::NewHomeScreenCharacterPreview, size.y > 0 ? size.x / size.y : 1, true,
            low ? home::CharacterPreviewSlotView::LowQualityCullingMask : home::CharacterPreviewSlotView::CullingMask);
        _turnTable->Setup({model.ModelRenderTexture, model.UvRect, model.TurnTableTransform});
        LendLightsToBooth();
        // The Nest's character carries the selected weapon, and is dressed again once a burst of changes has ended.
        if (gear::CharacterModelManager* character = GetModel()) {
            character->SetRedressDelay(RedressDelay);
            character->SetShowsWeapon(true);
        }
        _turnTable->GetSceneObject().SetActive(true);
        ResetCharacter();
    } catch (const Error& error) {
        // Without its booth the Nest shows no character; the tabs go on.
        Log::Error("[DezivesNest] {}", error.what());
        _turnTable->GetSceneObject().SetActive(false);
    }
}

void DezivesNestCharacterManager::LendLightsToBooth() {
    graphics::WorldToTextureFramework::WorldToTextureHandler* handler = _provider ? _provider->Handler() : nullptr;
    if (!_lightAnimator || !handler || !handler->WorldContainer()) return;
    graphics::WorldToTextureFramework::IWorldContainer& world = *handler->WorldContainer();
    for (const Ref<Light>& light : _lightAnimator->GetComponentsInChildren<Light>(true)) {
        world.OnObjectAdded(light->GetSceneObject());
        Transform& lamp = light->GetTransform();
        if (std::ranges::none_of(_lamps, [&](const auto& known) { return known.first.Get() == &lamp; }))
            _lamps.emplace_back(&lamp, lamp.LocalRotation());
    }
}

void DezivesNestCharacterManager::OnLateUpdate() {
    // The figure's tabs and overlays carry, and turn, the widgets that hold the lamps; their light must not turn.
    for (const auto& [lamp, rotation] : _lamps) {
        if (lamp) lamp->SetRotation(rotation);
    }
}

gear::GearedCharacterBuilder* DezivesNestCharacterManager::Builder() const {
    const home::DeziveModelBooth* booth =
        _provider ? _provider->CharacterModel().As<home::DeziveModelBooth>() : nullptr;
    if (!booth) return nullptr;
    const Ref<gear::CharacterModelManager>& model = booth->CharacterModel();
    return model ? model->Builder().Get() : nullptr;
}

void DezivesNestCharacterManager::ResetCharacter() {
    const home::DeziveModelBooth* booth =
        _provider ? _provider->CharacterModel().As<home::DeziveModelBooth>() : nullptr;
    if (!booth) return;
    if (const Ref<gear::CharacterModelManager>& model = booth->CharacterModel()) model->ResetCharacter();
}

gear::CharacterModelManager* DezivesNestCharacterManager::GetModel() const {
    const home::DeziveModelBooth* booth =
        _provider ? _provider->CharacterModel().As<home::DeziveModelBooth>() : nullptr;
    return booth ? booth->CharacterModel().Get() : nullptr;
}

void DezivesNestCharacterManager::ChangeModelGear(gear::GearSlot slot, const Ref<gear::GearData>& gear) {
    gear::CharacterModelManager* model = GetModel();
    if (!model || !gear) return;
    model->ChangeModelGear(slot, gear);
    // A new model comes opaque, whatever fade the rest of the character shows.
    model->HighlightMaterials(gear->Slot(), false, false, false);
}

bool DezivesNestCharacterManager::Wears(const gear::GearData& gear) const {
    gear::GearedCharacterBuilder* builder = Builder();
    return builder && builder->GearIn(gear.Slot()).Get() == &gear;
}

void DezivesNestCharacterManager::SetAllOpaque() {
    if (gear::CharacterModelManager* model = GetModel()) model->SetAllOpaque();
}

void DezivesNestCharacterManager::SetAllTransparent() {
    if (gear::CharacterModelManager* model = GetModel()) model->SetAllTransparent();
}

void DezivesNestCharacterManager::HighlightMaterials(gear::GearSlot slot, bool setDependencies, bool inverted,
                                                     bool onlyTier0) {
    if (gear::CharacterModelManager* model = GetModel())
        model->HighlightMaterials(slot, setDependencies, inverted, onlyTier0);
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
