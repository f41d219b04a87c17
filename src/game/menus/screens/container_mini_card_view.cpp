/*
 * Moves a card's container to a given height and shows or dismisses the window only when its
 * present state disagrees with `ShouldShowMiniCardUi`, so repeated updates change nothing.
 */
#include "game/menus/screens/container_mini_card_view.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::menus {

void ContainerMiniCardView::SetupMiniCard(float height, bool) {
    Vector2 position = _uiContainer->AnchoredPosition();
    position.y = height;
    _uiContainer->SetAnchoredPosition(position);
}

void ContainerMiniCardView::UpdateVisibility() {
    const bool active = GetSceneObject().ActiveInHierarchy();
    if (active && !ShouldShowMiniCardUi()) {
        Dismiss(true);
    } else if (!active && ShouldShowMiniCardUi()) {
        Show();
    }
}

int ContainerMiniCardView::GetMiniCardHeight() const {
    // The fraction is cut off, not rounded: 120.9 gives 120.
    return static_cast<int>(_uiContainer->Size().y);
}

}  // namespace karvex::menus
