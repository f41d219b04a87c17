#pragma once

#include <set>
#include <typeindex>

namespace karvex::ui {

class PopupView;

/// Which popups a tap on the dimmed background may close: those of exactly the listed classes, not their subclasses.
class PopupClosureWithOutsideClickPolicy {
public:
    /// Lists the classes that the game has allowed so far. The two options popups of the menus register themselves
    /// through `AllowDismiss`, since this layer does not know their classes.
    PopupClosureWithOutsideClickPolicy();

    /// A popup class calls this as the program starts, beside its registration.
    static bool AllowDismiss(std::type_index type);

    bool CanDismiss(const PopupView& view) const { return IsListedAsAbleToDismiss(view); }
    bool IsListedAsAbleToDismiss(const PopupView& view) const;
    /// Whether the popup stands on a canvas, with its fractional anchors, rather than on a plain panel of widgets.
    static bool IsCanvasPopup(const PopupView& view);

private:
    std::set<std::type_index> _legacyPopupTypesThatAllowDismiss;
};

}  // namespace karvex::ui
