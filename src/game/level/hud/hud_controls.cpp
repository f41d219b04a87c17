#include "game/level/hud/hud_controls.h"

#include <algorithm>

#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/numbers.h"
#include "framework/ui/layout/distributors.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {
namespace {

constexpr Color ExtraRoundTint{0, 0.5F, 1, 1};
constexpr int SlotChild = 0;
constexpr int BulletChild = 1;

}  // namespace

KARVEX_COMPONENT(ZoomInputListener);
KARVEX_COMPONENT(HUDClip);
KARVEX_COMPONENT(ShootButton);

void ZoomInputListener::Describe(Fields& fields) {
    fields.Required("hud", _hud);
    fields.Required("sliderAreaTransform", _sliderAreaTransform);
}

void ZoomInputListener::OnPointerDown(const PointerEvent& event) {
    _dragExcess = 0;
    _curentDragState = DragState::DraggingBetweenRange;
    _lastPos = _sliderAreaTransform->ScreenToLocal(event.position);
    OnDown();
}

// The interface is laid out in screen space, so the area turns a pointer's screen point into its own space with no
// camera to ask, and a drag event always carries its pointer.
void ZoomInputListener::OnDrag(const PointerEvent& event) {
    const Vector2 position = _sliderAreaTransform->ScreenToLocal(event.position);
    // A collapsed area (laid out before its first frame) divides by one unit rather than by nothing.
    const float areaHeight = std::max(_sliderAreaTransform->LocalRect().height, 1.0F);
    const float step = (position.y - _lastPos.y) / areaHeight;
    _lastPos = position;
    switch (_curentDragState) {
        case DragState::DraggingAboveTop:
            _dragExcess = std::max(_dragExcess + step, 0.0F);
            if (_dragExcess == 0) _curentDragState = DragState::DraggingBetweenRange;
            break;
        case DragState::DraggingBelowBottom:
            _dragExcess = std::min(_dragExcess + step, 0.0F);
            if (_dragExcess == 0) _curentDragState = DragState::DraggingBetweenRange;
            break;
        case DragState::DraggingBetweenRange:
            if (step > 0 && _hud->CurrentZoom() >= 1) {
                _curentDragState = DragState::DraggingAboveTop;
                _dragExcess += step;
            } else if (step < 0 && _hud->CurrentZoom() <= 0) {
                _curentDragState = DragState::DraggingBelowBottom;
                _dragExcess += step;
            } else {
                OnMove(step);
            }
            break;
    }
}

void HUDClip::Describe(Fields& fields) {
    fields.Required("_ammoClip", _ammoClip);
    fields.Required("_ammoLbl", _ammoLbl);
    fields("_maxClipSize", _maxClipSize).Range(1, 100);
}

void HUDClip::SetClipSize(int clipSize) {
    const Ref<LevelController> level = LevelController::Instance();
    // Without a level's weapon (the arena's HUD) every icon is the weapon's own, and none is tinted.
    const int ownClipSize =
        level && level->PlayerWeapon() ? level->PlayerWeapon()->UpgradedParams().ClipSize() : clipSize;
    // The row keeps one icon, the template of the others: a clip of none that took the last one would leave nothing to
    // copy for the next size. It loses or gains icons at its end, where the tinted icons of rounds beyond the weapon's
    // own clip stand: taken from the front, an untinted icon would go and a tinted one stay. A new icon is tinted by
    // its place in the row rather than by the count of copies made in this call, so that a row grown a second time
    // tints the rounds beyond the weapon's clip, and only those.
    const int icons = std::clamp(clipSize, 1, _maxClipSize);
    _bulletAmmount = Row().ChildCount();
    while (_bulletAmmount > icons) {
        DestroyImmediate(Row().Children().back()->GetSceneObject());
        --_bulletAmmount;
    }
    while (_bulletAmmount < icons) {
        SceneObject& first = Row().GetChild(0).GetSceneObject();
        // The copy keeps the first icon's local pose, its scale among it.
        const Ref<SceneObject> icon = Instantiate(Ref(&first), Row());
        icon->SetName(first.Name());
        if (++_bulletAmmount > ownClipSize) {
            icon->GetTransform().GetChild(SlotChild).GetComponent<Image>()->SetColor(ExtraRoundTint);
        }
    }
    _ammoClip->Reposition();
    _clipSize = clipSize;
    CacheBulletsRenderers();
    SetAmmoInfo(_clipSize);
}

void HUDClip::CacheBulletsRenderers() {
    for (int index = 0; index < _bulletAmmount; ++index) {
        _bulletsRendererList.push_back(Row().GetChild(index).GetChild(BulletChild).GetComponent<Image>());
    }
}

void HUDClip::SetAmmoInfo(int clipCount) {
    SetAmmoLblActive(clipCount > _maxClipSize);
    // The count is grouped, as the game writes every quantity on screen.
    if (clipCount > _maxClipSize) SetAmmoLblText(localization::Number(clipCount));
    for (int index = 0; index < _bulletAmmount; ++index) {
        Row().GetChild(index).GetChild(BulletChild).GetSceneObject().SetActive(index < clipCount);
    }
}

Transform& HUDClip::Row() const {
    return _ammoClip->GetTransform();
}

void HUDClip::SetAmmoLblActive(bool active) {
    _ammoLbl->GetSceneObject().SetActive(active);
}

void HUDClip::SetAmmoLblText(const std::string& text) {
    _ammoLbl->SetText(text);
}

void HUDClip::SetBulletsColor(Color color) {
    // The images of icons that a smaller clip has removed since are gone, and skipped.
    for (const Ref<Image>& image : _bulletsRendererList) {
        if (image) image->SetColor(color);
    }
}

void ShootButton::Describe(Fields& fields) {
    fields("fireButton", _fireButton);
    fields.Required("buttonUi", _buttonUi);
}

void ShootButton::OnCreate() {
    const Ref<LevelController> level = LevelController::Instance();
    _player = level ? level->Player() : nullptr;
    if (!_player) return;
    _player->CoolDownStart.Subscribe(this, &ShootButton::LockButton);
    _player->CoolDownEnd.Subscribe(this, &ShootButton::UnlockButton);
}

void ShootButton::OnDestroy() {
    if (!_player) return;
    _player->CoolDownStart.UnsubscribeAll(this);
    _player->CoolDownEnd.UnsubscribeAll(this);
}

void ShootButton::LockButton() {
    // A second lock before the unlock would otherwise keep the dimmed opacity as the one to come back to, and the
    // button would stay dimmed for the rest of the level.
    if (std::exchange(_isLocked, true)) return;
    _initAlpha = _buttonUi->Alpha();
    _buttonUi->SetAlpha(_initAlpha * lockedAlphaRatio);
}

void ShootButton::UnlockButton() {
    // An end with no start before it (an automatic weapon swapped for one that is not during its cool-down) has no
    // opacity to bring back: the stored one would be stale or never taken.
    if (!std::exchange(_isLocked, false)) return;
    _buttonUi->SetAlpha(_initAlpha);
}

}  // namespace karvex::level
