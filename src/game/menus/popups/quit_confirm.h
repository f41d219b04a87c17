#pragma once

#include "framework/ui/popups/popup_view.h"

namespace karvex::menus {

/// Asks before the back key leaves the game.
class QuitConfirm : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void Confirm();
};

}  // namespace karvex::menus
