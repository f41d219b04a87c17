#include "game/home/slots/slot_container.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "engine/scene/scene_object.h"

namespace karvex::home {

bool TakeOutSlot(const ISlotController& dismissed, const std::vector<std::shared_ptr<ISlotController>>& controllers,
                 int& dismissedCount, const std::function<void(SceneObject&)>& expand) {
    ++dismissedCount;
    if (const Ref<SceneObject> parent = dismissed.Parent()) {
        parent->SetActive(false);
        karvex::Destroy(*parent);
    }
    if (dismissedCount >= static_cast<int>(controllers.size())) return false;
    for (const auto& controller : controllers) {
        if (controller.get() == &dismissed) continue;
        if (const Ref<SceneObject> parent = controller->Parent()) expand(*parent);
        break;
    }
    return true;
}

bool DismissSlots(ISlotContainer& container, bool& isDismissing,
                  const std::vector<std::shared_ptr<ISlotController>>& controllers) {
    if (std::exchange(isDismissing, true)) return false;
    // A copy: a card may take itself out of the list as it goes.
    const auto dismissed = controllers;
    for (const auto& controller : dismissed) controller->Dismiss();
    container.OnDismiss()(container);
    container.OnDismiss().Clear();
    return true;
}

void SlotContainer::Setup(std::span<ISlotContainer* const> containers) {
    for (ISlotContainer* container : containers) {
        if (Find(*container)) throw ArgumentError("The slot container is registered already");
        container->OnDismiss().Subscribe(this, &SlotContainer::OnContainerDismiss);
        // A container that is not an object lives as long as its owner says; one that is may be destroyed with its
        // scene, and is then passed over.
        auto* tracked = dynamic_cast<Tracked*>(container);
        _slotContainerInfos.push_back({container, tracked ? Ref<Tracked>(tracked) : Ref<Tracked>(this), false});
    }
}

void SlotContainer::Present() {
    // By index: a container that is presented may dismiss itself, which flips its own record only.
    for (std::size_t index = 0; index < _slotContainerInfos.size(); ++index) {
        if (_slotContainerInfos[index].IsLive()) _slotContainerInfos[index].slotContainer->Present();
    }
}

void SlotContainer::Dismiss() {
    for (std::size_t index = 0; index < _slotContainerInfos.size(); ++index) {
        if (_slotContainerInfos[index].IsLive()) _slotContainerInfos[index].slotContainer->Dismiss();
    }
}

bool SlotContainer::IsDismissed(const ISlotContainer& container) const {
    const auto found = std::ranges::find_if(_slotContainerInfos, [&](const auto& info) { return info.Is(container); });
    return found == _slotContainerInfos.end() || !found->IsLive();
}

void SlotContainer::OnContainerDismiss(ISlotContainer& container) {
    if (SlotContainerInfo* info = Find(container)) info->NotifyDismiss();
}

SlotContainer::SlotContainerInfo* SlotContainer::Find(const ISlotContainer& container) {
    for (SlotContainerInfo& info : _slotContainerInfos) {
        if (info.Is(container)) return &info;
    }
    return nullptr;
}

}  // namespace karvex::home
