#include "framework/ui/popups/popup_closure_policy.h"

#include <typeinfo>

#include "engine/widgets/canvas.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex::ui {

namespace {

/// Filled while the program starts, and read only afterwards.
std::set<std::type_index>& AllowedTypes() {
    static std::set<std::type_index> types;
    return types;
}

}  // namespace

PopupClosureWithOutsideClickPolicy::PopupClosureWithOutsideClickPolicy()
    : _legacyPopupTypesThatAllowDismiss(AllowedTypes()) {}

bool PopupClosureWithOutsideClickPolicy::AllowDismiss(std::type_index type) {
    AllowedTypes().insert(type);
    return true;
}

bool PopupClosureWithOutsideClickPolicy::IsListedAsAbleToDismiss(const PopupView& view) const {
    return _legacyPopupTypesThatAllowDismiss.contains(typeid(view));
}

// Inactive parents count too: a popup is asked about while it is still hidden.
bool PopupClosureWithOutsideClickPolicy::IsCanvasPopup(const PopupView& view) {
    return view.GetComponentInParent<Canvas>(true) != nullptr;
}

}  // namespace karvex::ui
