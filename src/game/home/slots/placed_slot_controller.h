#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/tracked.h"
#include "game/home/slots/slot_container.h"

namespace karvex::home {

class CompositeBundleSlotAssetLoader;

/// What a slot controller keeps of its place, on the home screen and in the hamburger menu alike: its id, the container
/// that holds it, its holder, the template it is made from, and the loader of the bundles it waits for.
class PlacedSlotController : public Tracked, public ISlotController {
public:
    ~PlacedSlotController() override;

    /// Keeps the place, and makes the bundle loader named by `SlotAssetLoaderName`.
    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    /// Adds the bundles the slot waits for to its loader.
    void Present() override;
    /// Forgets the pending bundle request, and tells the container, once.
    void Dismiss() override;

    const std::string& SlotID() const override { return _slotID; }
    ISlotAssetLoader* SlotAssetLoader() override;
    const std::string& AssetName() const override { return _assetName; }
    const std::string& AssetReferencePath() const override { return _assetReferencePath; }
    const std::vector<std::string>& BundleDependencies() const override { return _bundleDependencies; }
    bool IsValid() const override { return true; }
    bool IsUnlocked() const override { return true; }
    Ref<SceneObject> Parent() const override { return _slotViewParent; }

protected:
    explicit PlacedSlotController(std::string slotID = {});

    /// The name of the slot's bundle telemetry; asked for in `Setup`.
    virtual std::string SlotAssetLoaderName() const = 0;
    /// The slot's template made under its holder; none when the bundle lacks it or the holder is gone.
    Ref<SceneObject> InstantiateTemplate() const;
    /// The container that holds the slot; null once it is gone.
    ISlotContainer* SlotContainer() const { return _slotContainerLife ? _slotContainer : nullptr; }

    std::string _slotID;
    std::vector<std::string> _bundleDependencies;

private:
    /// Made when the slot is placed: none for a slot never set up, which may still be presented and dismissed.
    std::unique_ptr<CompositeBundleSlotAssetLoader> _slotAssetLoader;
    std::string _assetReferencePath;
    std::string _assetName;
    ISlotContainer* _slotContainer = nullptr;
    Ref<Tracked> _slotContainerLife;
    Ref<SceneObject> _slotViewParent;
    bool _isDismissed = false;
};

}  // namespace karvex::home
