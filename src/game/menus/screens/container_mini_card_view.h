#pragma once

#include "base/ref.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/mini_card_view_setup.h"

namespace karvex {
class RectTransform;
}

namespace karvex::menus {

/// A mini card that is a window holding its face in one container: the container stands at the card's height and
/// gives the card's height, and the window shows or goes as `ShouldShowMiniCardUi` says.
class ContainerMiniCardView : public ui::WindowView, public MiniCardView {
public:
    void SetupMiniCard(float height, bool keepShowingWhenFull) override;
    /// Shows a hidden card that has something to show, and dismisses at once a shown one that has nothing.
    void UpdateVisibility() override;
    int GetMiniCardHeight() const override;

protected:
    Ref<RectTransform> _uiContainer;
};

}  // namespace karvex::menus
