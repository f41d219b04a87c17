#include "game/subscriptions/perks/perks_character.h"

#include "base/errors.h"
#include "base/log.h"
#include "engine/routines/waits.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/home/booth/dezive_model.h"
#include "game/home/slots/character_preview_slot.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(PerksCharacterView);

using app::App;

PerksCharacterView::PerksCharacterView() = default;

PerksCharacterView::~PerksCharacterView() {
    Release();
}

void PerksCharacterView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("modelView", _modelView);
}

void PerksCharacterView::OnEnable() {
    _modelView->GetSceneObject().SetActive(false);
    _waiting = StartRoutine(ShowWhenReady());
}

void PerksCharacterView::OnDisable() {
    StopRoutine(_waiting);
    Release();
}

Routine PerksCharacterView::ShowWhenReady() {
    // The booth and what the player wears; the home screen has asked for them already, this only waits.
    bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    if (bundles::IBundle* booth = App::Bundles().GetBundle(home::DeziveBoothAssetLoader::BundleName))
        needed.push_back(booth);
    App::Bundles().Request(needed);
    co_await Until([&needed] { return App::Bundles().IsReady(needed); });
    // Laid out, so that the render has the picture's shape.
    co_await NextFrame();
    _provider = std::make_unique<home::DeziveModelProvider>(std::make_unique<home::HomeScreenDeziveBoothAssetLoader>());
    const bool low = App::Quality().CurrentBaseQuality() == graphics::KarvexBaseQuality::Low;
    try {
        const home::DeziveModelProvider::ModelHandler model = _provider->ShowDeziveModel(
            home::BoothSetupType::NewHomeScreenCharacterPreview, _modelView->ViewAspectRatio(), true,
            low ? home::CharacterPreviewSlotView::LowQualityCullingMask : home::CharacterPreviewSlotView::CullingMask);
        _modelView->GetSceneObject().SetActive(true);
        _modelView->Setup({model.ModelRenderTexture, model.UvRect, model.TurnTableTransform});
        _showing = true;
    } catch (const Error& error) {
        // Without its booth the screen goes without the picture.
        Log::Error("[PerksCharacter] {}", error.what());
        Release();
    }
}

void PerksCharacterView::Release() {
    _showing = false;
    // Released as the view goes off, which the window's destruction may bring after the model view has gone.
    if (_modelView) _modelView->GetSceneObject().SetActive(false);
    if (_provider) _provider->Dispose();
    _provider.reset();
}

}  // namespace karvex::subscriptions
