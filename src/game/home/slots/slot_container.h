#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"

namespace karvex {
class SceneObject;
}

namespace karvex::home {

class ISlotController;

// The slot container module: what a container, a card and a card's loader are, and the coordinator over a set of
// containers. It sits with the home screen, its one user, but knows nothing of the game.

/// The bundles that one card needs before it can show.
class ISlotAssetLoader {
public:
    virtual ~ISlotAssetLoader() = default;

    /// Calls one of the two once the bundles are ready or one has failed; perhaps before it returns.
    virtual void LoadBundles(std::function<void()> successCallback,
                             std::function<void(const std::string&)> failCallback) = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsCached() const = 0;
    /// Forgets the callbacks of the pending request.
    virtual void DisposeLoadRequest() = 0;
    virtual void AddBundles(std::span<const std::string> bundles) = 0;
};

/// A group of cards that the home screen places together.
class ISlotContainer {
public:
    virtual ~ISlotContainer() = default;

    virtual void Present() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(std::vector<std::shared_ptr<ISlotController>> slotControllers) = 0;
    /// One of its slots has dismissed itself.
    virtual void NotifyDismiss(ISlotController& slotController) = 0;
    /// Shows or hides it without dismissing it.
    virtual void Enable(bool status) = 0;
    /// Raised, with the container, when it dismisses itself.
    virtual Signal<ISlotContainer&>& OnDismiss() = 0;
    virtual const std::vector<std::shared_ptr<ISlotController>>& SlotControllers() const = 0;
};

/// One card of the home screen.
class ISlotController {
public:
    virtual ~ISlotController() = default;

    virtual void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                       const std::string& assetName, SceneObject& parent) = 0;
    virtual void Present() = 0;
    /// Harmless when it has been dismissed already.
    virtual void Dismiss() = 0;

    virtual const std::string& SlotID() const = 0;
    virtual ISlotAssetLoader* SlotAssetLoader() = 0;
    virtual const std::string& AssetName() const = 0;
    virtual const std::string& AssetReferencePath() const = 0;
    virtual const std::vector<std::string>& BundleDependencies() const = 0;
    /// Whether the card should be shown at all.
    virtual bool IsValid() const = 0;
    virtual bool IsUnlocked() const = 0;
    /// The card holder given in `Setup`; empty once it is gone.
    virtual Ref<SceneObject> Parent() const = 0;
};

/// A container's share of a card's dismissal: the card's holder goes in this frame, so that the card left takes its
/// place at once, and the first other card grows into the space (`expand` gets its holder). Answers false once every
/// card of the container has been dismissed: the container is then to be dismissed itself, and nothing grows.
bool TakeOutSlot(const ISlotController& dismissed, const std::vector<std::shared_ptr<ISlotController>>& controllers,
                 int& dismissedCount, const std::function<void(SceneObject&)>& expand);
/// The start of a container's own dismissal: each of its cards is dismissed, then its `OnDismiss` is raised and
/// emptied. Answers false, and does nothing, when the container is being dismissed already.
bool DismissSlots(ISlotContainer& container, bool& isDismissing,
                  const std::vector<std::shared_ptr<ISlotController>>& controllers);

/// Makes the controller of one slot id, a new one each time.
class SlotControllerToken {
public:
    using Create = std::function<std::shared_ptr<ISlotController>()>;

    SlotControllerToken(std::string viewBundleName, Create createSlotController)
        : _viewBundleName(std::move(viewBundleName)), _createSlotController(std::move(createSlotController)) {}

    const std::string& ViewBundleName() const { return _viewBundleName; }
    /// Null when it was made without a function.
    std::shared_ptr<ISlotController> CreateNewSlotController() const {
        return _createSlotController ? _createSlotController() : nullptr;
    }

private:
    std::string _viewBundleName;
    Create _createSlotController;
};

/// Presents and dismisses a set of containers, and passes over those that have dismissed themselves.
class SlotContainer : public Tracked {
public:
    /// The container is read as the field itself: an accessor named `SlotContainer` inside the coordinator of that
    /// name would hide the coordinator's class within the record.
    struct SlotContainerInfo {
        ISlotContainer* slotContainer = nullptr;
        /// Empty once a container that is an object has been destroyed.
        Ref<Tracked> life;
        bool dismissed = false;

        bool Dismissed() const { return dismissed; }
        void NotifyDismiss() { dismissed = true; }
        bool IsLive() const { return !dismissed && life; }
        /// Never true once the container is destroyed: a container made later may have taken its address.
        bool Is(const ISlotContainer& container) const { return life && slotContainer == &container; }
    };

    SlotContainer() = default;
    SlotContainer(const SlotContainer&) = delete;

    /// Throws ArgumentError for a container that is registered already, having registered those before it.
    void Setup(std::span<ISlotContainer* const> containers);
    void Present();
    void Dismiss();

    /// The `dismissed` of the container's record; true as well for a container that is not registered or is gone.
    bool IsDismissed(const ISlotContainer& container) const;

private:
    void OnContainerDismiss(ISlotContainer& container);

    SlotContainerInfo* Find(const ISlotContainer& container);

    /// In the order of registration.
    std::vector<SlotContainerInfo> _slotContainerInfos;
};

}  // namespace karvex::home
