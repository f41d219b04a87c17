/*
 * Ties one slot to its place on screen and to the bundles it needs. Setup records the container,
 * template and parent and builds the loader, so it comes before the other steps. Present then
 * hands the slot's bundle names to that loader, and Dismiss drops the loader's callbacks and
 * notifies the container.
 */
#include "game/home/slots/placed_slot_controller.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "framework/core/assets/weak_reference.h"
#include "game/app/app.h"
#include "game/home/slots/slot_asset_loader.h"

namespace karvex::home {

PlacedSlotController::PlacedSlotController(std::string slotID) : _slotID(std::move(slotID)) {}

PlacedSlotController::~PlacedSlotController() = default;

void PlacedSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                 const std::string& assetName, SceneObject& parent) {
    _slotContainer = &slotContainer;
    auto* tracked = dynamic_cast<Tracked*>(&slotContainer);
    // A container that is not Tracked has no lifetime to watch, so the controller's own reference
    // stands in and SlotContainer keeps returning the container.
    _slotContainerLife = tracked ? Ref<Tracked>(tracked) : Ref<Tracked>(this);
    _assetReferencePath = assetReferencePath;
    _assetName = assetName;
    // The name comes from a pure virtual method, which a constructor could not call on the derived
    // class. A repeated Setup replaces the loader, and the bundles added to the old one go with
    // it.
    _slotAssetLoader = std::make_unique<CompositeBundleSlotAssetLoader>(App::Bundles(), SlotAssetLoaderName());
    _slotViewParent = &parent;
}

ISlotAssetLoader* PlacedSlotController::SlotAssetLoader() {
    return _slotAssetLoader.get();
}

void PlacedSlotController::Present() {
    // A slot presented without a place (never set up) has no loader to add to.
    if (!_bundleDependencies.empty() && _slotAssetLoader) _slotAssetLoader->AddBundles(_bundleDependencies);
}

void PlacedSlotController::Dismiss() {
    // Runs on repeated dismissals too, ahead of the check that ends them.
    if (_slotAssetLoader) _slotAssetLoader->DisposeLoadRequest();
    // A slot that is not valid is dismissed by its container's present, and again with the container.
    if (std::exchange(_isDismissed, true)) return;
    // The flag is already set here, so a container that dismisses this slot again from inside the
    // notice does not get a second one.
    if (SlotContainer()) _slotContainer->NotifyDismiss(*this);
}

Ref<SceneObject> PlacedSlotController::InstantiateTemplate() const {
    const Ref<SceneObject> asset =
        core::WeakReferenceController::LoadAssetFromBundle<SceneObject>(_assetReferencePath, _assetName);
    if (!asset || !_slotViewParent) return nullptr;
    return Instantiate(asset, _slotViewParent->GetTransform());
}

}  // namespace karvex::home
