#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/ui/popups/popup_view.h"

namespace karvex::ui {

/// Keeps a scene's popups in order, gives them their depths, and holds back those that wait for it to clear.
class PopupViewStack : public Tracked {
public:
    Signal<PopupView&> PopupViewPresented;
    Signal<PopupView&> PopupViewDismissed;
    Signal<> PopupCountChanged;

    /// Takes the popups that are direct children of the parent; the two handlers are the first listeners of
    /// `PopupViewPresented` and `PopupViewDismissed`.
    PopupViewStack(Transform& popupsParent, std::function<void(PopupView&)> popupViewPresented,
                   std::function<void(PopupView&)> popupViewDismissed);

    bool IsShowingPopup() const { return !_activePopups.empty(); }
    int ActivePopupsNumber() const { return static_cast<int>(_activePopups.size()); }
    const std::vector<Ref<PopupView>>& AllPopups() const { return _allPopups; }
    /// The last one up whose exact class is not listed: `GetTopPopup({typeid(Options)})`. One destroyed while up is
    /// passed over, since a caller would go on to dismiss it.
    Ref<PopupView> GetTopPopup(const std::vector<std::type_index>& filterPopups = {}) const;

    void OnPopupCreated(PopupView& popup);
    void Dispose();

    /// While a sequence of its own runs between popups (a guided tour), the stack does not count as clear: those that
    /// wait for it wait until the last hold is released. Released when the token goes. Without it a popup that waits
    /// for a clear stack would show in the gap between two of the tour's dialogs, over the hint the next one explains.
    [[nodiscard]] std::shared_ptr<void> HoldQueue();

private:
    void OnPopupWillShow(WindowView& window);
    void OnPopupDismissed(WindowView& window);
    void OnPopupShowOrQueue(PopupView& popup);
    void ShowNextQueued();
    void UpdateDepths();

    /// The depth of the lowest place, and the step between places.
    static constexpr int StartPopupDepth = 100;
    static constexpr int PopupDepthOffset = 100;

    std::vector<Ref<PopupView>> _allPopups;
    std::vector<Ref<PopupView>> _activePopups;
    /// Whose direct children were taken when the stack was made.
    Ref<Transform> _popupsParent;
    std::vector<Ref<PopupView>> _popupQueue;
    int _holds = 0;
};

}  // namespace karvex::ui
