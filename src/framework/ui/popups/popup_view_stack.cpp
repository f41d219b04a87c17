#include "framework/ui/popups/popup_view_stack.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"

namespace karvex::ui {

namespace {

// Entries destroyed meanwhile go too: a popup destroyed while up never says it was dismissed, and left listed it
// would keep the stack from ever clearing for those that wait.
void Remove(std::vector<Ref<PopupView>>& popups, const PopupView& popup) {
    std::erase_if(popups, [&](const Ref<PopupView>& each) { return !each || each == &popup; });
}

}  // namespace

PopupViewStack::PopupViewStack(Transform& popupsParent, std::function<void(PopupView&)> popupViewPresented,
                               std::function<void(PopupView&)> popupViewDismissed)
    : _popupsParent(&popupsParent) {
    PopupViewPresented.Subscribe(this, std::move(popupViewPresented));
    PopupViewDismissed.Subscribe(this, std::move(popupViewDismissed));
    for (const Transform* child : popupsParent.ChildPointers()) {
        if (const auto popup = child->GetComponent<PopupView>()) OnPopupCreated(*popup);
    }
}

Ref<PopupView> PopupViewStack::GetTopPopup(const std::vector<std::type_index>& filterPopups) const {
    for (auto each = _activePopups.rbegin(); each != _activePopups.rend(); ++each) {
        const PopupView* popup = each->Get();
        if (popup && std::ranges::count(filterPopups, std::type_index(typeid(*popup))) == 0) return *each;
    }
    return {};
}

void PopupViewStack::OnPopupCreated(PopupView& popup) {
    popup.WillShow.Subscribe(this, &PopupViewStack::OnPopupWillShow);
    popup.Dismissed.Subscribe(this, &PopupViewStack::OnPopupDismissed);
    popup.Setup(Guard(this, &PopupViewStack::OnPopupShowOrQueue));
    _allPopups.push_back(&popup);
}

void PopupViewStack::Dispose() {
    for (const Ref<PopupView>& popup : std::exchange(_allPopups, {})) {
        if (!popup) continue;
        popup->WillShow.UnsubscribeAll(this);
        popup->Dismissed.UnsubscribeAll(this);
    }
    _activePopups.clear();
    _popupQueue.clear();
}

std::shared_ptr<void> PopupViewStack::HoldQueue() {
    ++_holds;
    const auto release = Guard(this, [this] {
        if (--_holds == 0 && _activePopups.empty()) ShowNextQueued();
    });
    return {nullptr, [release](void*) { release(); }};
}

void PopupViewStack::OnPopupWillShow(WindowView& window) {
    auto& popup = static_cast<PopupView&>(window);
    // An earlier listener of its showing has destroyed it: listed, it would count as up for good and hold the queue.
    if (!Ref(&popup)) return;
    // One that is shown again while it closes is still listed.
    Remove(_activePopups, popup);
    _activePopups.push_back(&popup);
    UpdateDepths();
    const Ref<PopupViewStack> self = this;
    PopupViewPresented(popup);
    if (self) PopupCountChanged();
    if (self) Remove(_popupQueue, popup);
}

void PopupViewStack::OnPopupDismissed(WindowView& window) {
    auto& popup = static_cast<PopupView&>(window);
    // An earlier listener has already shown it again.
    if (popup.IsShowing() && popup.IsShowingOnTop()) return;
    // A window that leaves with its animation says so twice, the first time while it is still being switched off; the
    // popup has left once, and is reported once, so that listeners that count or log dismissals (the menus'
    // popup analytics event) do not see it leave twice. The count and the queue are tried both times.
    const bool wasListed = std::ranges::count(_activePopups, Ref(&popup)) > 0;
    Remove(_activePopups, popup);
    UpdateDepths();
    const Ref<PopupViewStack> self = this;
    if (wasListed) PopupViewDismissed(popup);
    if (self) PopupCountChanged();
    if (self && _activePopups.empty() && _holds == 0) ShowNextQueued();
}

void PopupViewStack::OnPopupShowOrQueue(PopupView& popup) {
    if (_activePopups.empty() && _holds == 0) {
        popup.Show();
    } else if (std::ranges::count(_activePopups, Ref(&popup)) + std::ranges::count(_popupQueue, Ref(&popup)) == 0) {
        _popupQueue.push_back(&popup);
    }
}

void PopupViewStack::ShowNextQueued() {
    // A queued popup that its screen destroyed meanwhile is skipped rather than shown dead.
    std::erase(_popupQueue, nullptr);
    if (_popupQueue.empty()) return;
    const Ref<PopupView> newest = _popupQueue.back();
    _popupQueue.pop_back();
    newest->Show();
}

void PopupViewStack::UpdateDepths() {
    const int count = ActivePopupsNumber();
    const int maxDepth = StartPopupDepth + count * PopupDepthOffset;
    for (int index = 0; index < count; ++index) {
        // One destroyed while up keeps its slot, so that the others do not move.
        const Ref<PopupView>& popup = _activePopups[index];
        if (!popup) continue;
        const int slotDepth = StartPopupDepth + index * PopupDepthOffset;
        const int depth = popup->DepthDecorator().GetDepth(slotDepth, maxDepth, PopupDepthOffset);
        popup->UpdatePanelVisibility(depth, index == count - 1);
    }
}

}  // namespace karvex::ui
