#include "game/weapons/screens/rifle_view_window.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/render/texture.h"
#include "engine/widgets/controls/event_trigger.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "game/weapons/views/rifle_view.h"
#include "game/weapons/views/turn_table.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RifleViewWindow);

namespace {

constexpr int DepthBits = 24;
constexpr int Samples = 4;

}  // namespace

void RifleViewWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_picture", _picture);
    fields.Required("_touchArea", _touchArea);
}

void RifleViewWindow::Show(const Ref<WeaponData>& weapon) {
    Show();
    // A window shown under a parent that is still hidden has not been enabled, and has taken no viewer yet.
    if (!_rifleView) _rifleView = &weapons::RifleView::OfScene();
    _rifleView->ShowWeapon(weapon, true);
}

void RifleViewWindow::OnCreate() {
    WindowView::OnCreate();
    _touchArea->Pressed.Subscribe(this, [this] { _rifleView->GetTurnTable().OnPress(true); });
    _touchArea->Released.Subscribe(this, [this] { _rifleView->GetTurnTable().OnPress(false); });
}

void RifleViewWindow::OnWillShow() {
    WindowView::OnWillShow();
    GetTransform().SetAsFirstSibling();
}

// The window's own enabling steps run too: they keep it to the safe area, and its stage is laid out beside the weapon
// info window, which keeps to it as well; without them the weapon would be drawn off the info window's line on a
// screen with a notch.
void RifleViewWindow::OnEnable() {
    WindowView::OnEnable();
    if (!_rifleView) _rifleView = &weapons::RifleView::OfScene();
    _rifleView->GetSceneObject().SetActive(true);
}

void RifleViewWindow::OnDisable() {
    if (_rifleView) {
        // A finger still down as the window goes is never lifted from the stand.
        if (_rifleView->HasFocus()) _rifleView->SetHasFocus(false);
        _rifleView->GetSceneObject().SetActive(false);
    }
    WindowView::OnDisable();
}

void RifleViewWindow::OnDestroy() {
    Destroy(_texture);
}

void RifleViewWindow::OnLateUpdate() {
    const Rect area = _picture->GetComponent<RectTransform>()->ScreenRect();
    const int width = std::max(RoundToInt(area.width), 1);
    const int height = std::max(RoundToInt(area.height), 1);
    if (_texture && _texture->Width() == width && _texture->Height() == height) return;
    Destroy(_texture);
    _texture = CreateAsset<RenderTexture>(width, height, DepthBits, TextureFormat::Rgba, Samples);
    _picture->SetTexture(_texture);
    _rifleView->SetTargetTexture(_texture);
}

}  // namespace karvex::weapons
