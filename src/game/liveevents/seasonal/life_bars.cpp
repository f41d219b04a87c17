/*
 * Keeps an enemy's life bar over a point in the world by projecting that point through the
 * player's camera and moving the bar's anchors there. Showing and hiding only change the stored
 * target, then run the same placement step that repeats on each update.
 */
#include "game/liveevents/seasonal/life_bars.h"

#include "engine/render/camera.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/safearea/safe_area.h"
#include "game/pvp/screens/opponent_life_bar_view.h"
#include "game/shooting/camera/camera_movement.h"

namespace karvex::liveevents::seasonal {

void EnemyLifeBarView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("opponentLifeBarView", _opponentLifeBarView);
}

void EnemyLifeBarView::OnCreate() {
    _rectTransform = GetComponent<RectTransform>();
    UpdateLifeBar();
}

void EnemyLifeBarView::Show(shooting::CameraMovement* camera, const Ref<Transform>& rootTransform, float lifeRatio) {
    _playerCamera = camera;
    SetRootTransform(rootTransform);
    _opponentLifeBarView->UpdateValue(lifeRatio);
    UpdateLifeBar();
}

void EnemyLifeBarView::Hide() {
    SetRootTransform(nullptr);
    UpdateLifeBar();
}

void EnemyLifeBarView::UpdateLifeBar() {
    // A bar template without its opponent bar has nothing to draw.
    if (!_opponentLifeBarView) return;
    const Ref<Camera> camera = _playerCamera ? _playerCamera->Camera() : nullptr;
    // A target gone with its scene object, or no camera to project with, hides the bar as having no target does.
    if (!_hasRootTransform || !_rootTransform || !camera || !_rectTransform) {
        _opponentLifeBarView->UpdateAlpha(0, true);
        return;
    }
    // Read before the anchors move and written back after them, so the bar ends with the size
    // delta it began with.
    const Vector2 size = _rectTransform->SizeDelta();
    const Vector3 point = camera->WorldToViewportPoint(_rootTransform->Position());
    // A viewport z of zero or less means that the point is not in front of the camera.
    _opponentLifeBarView->UpdateAlpha(point.z > 0 ? 1 : 0, true);
    float x = point.x;
    if (_playerCamera->IsAiming()) {
        // Scales the offset from the centre by the camera's viewport width: x 0.9 with width 0.5
        // gives 0.5 + 0.4 * 0.5 = 0.7.
        x = 0.5F + (x - 0.5F) * camera->viewport.width;
    } else if (ui::SafeAreaImporter::HasSafeArea()) {
        // Widens the offset as the safe area narrows: x 0.9 with a safe width of 0.9 gives 0.5 +
        // 0.4 * 1.1 = 0.94.
        x = 0.5F + (x - 0.5F) * (2 - ui::SafeAreaImporter::GetSafeAreaRect().width);
    }
    _rectTransform->SetAnchors({x, point.y}, {x, point.y});
    _rectTransform->SetSizeDelta(size);
}

}  // namespace karvex::liveevents::seasonal
