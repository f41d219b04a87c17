/*
 * Hides the popup's title and both weapon sides at start, then brings the title and the current
 * weapon in through one tween sequence on a key press. OnStart has to run before Play, because it
 * stores the title position and the anchor height that the sequence aims for.
 */
#include "game/weapons/screens/recommended/recommended_upgrades_view_animation.h"

#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RecommendedUpgradesViewAnimation);

namespace {

/// How far below its place the title starts, in layout units.
constexpr float TitleDrop = 50;

}  // namespace

void RecommendedUpgradesViewAnimation::Describe(Fields& fields) {
    fields.Required("titleCanvasGroup", _titleCanvasGroup);
    fields.Required("currentWeaponCanvasGroup", _currentWeaponCanvasGroup);
    fields.Required("upgradedWeaponCanvasGroup", _upgradedWeaponCanvasGroup);
    fields.Required("titleRect", _titleRect);
    fields.Required("currentWeaponPopupRect", _currentWeaponPopupRect);
    fields("upgradedWeaponPopupRect", _upgradedWeaponPopupRect);
}

void RecommendedUpgradesViewAnimation::OnStart() {
    _originalTitleAnchorPosition = _titleRect->AnchoredPosition();
    _originalLeftPopupMinAnchor = _currentWeaponPopupRect->AnchorMin();
    _titleCanvasGroup->SetAlpha(0);
    _currentWeaponCanvasGroup->SetAlpha(0);
    _upgradedWeaponCanvasGroup->SetAlpha(0);
    // Uses the position stored above: a title resting at y = 200 starts at 150, and Play moves it
    // back to 200.
    _titleRect->SetAnchoredPosition(_originalTitleAnchorPosition - Vector2{0, TitleDrop});
}

void RecommendedUpgradesViewAnimation::OnUpdate() {
    if (Input::KeyDown(Key::A)) Play();
}

// Appended steps follow one another and the joined one runs beside the last, so the lengths add up
// to 1 + 2 + 2 + 2 = 7.
void RecommendedUpgradesViewAnimation::Play() {
    // The lambdas capture the rect itself through this reference, not a local, so they stay valid
    // after Play returns for as long as the rect lives.
    RectTransform& weapon = *_currentWeaponPopupRect;
    // Both anchors end at this height, with x at 0.25 and 0.75, which centres them on 0.5.
    const float y = _originalLeftPopupMinAnchor.y;
    // The offered weapon's side is left clear.
    Sequence(this)
        .Append(tween::FadeTo(this, _titleCanvasGroup, 1, 1))
        .Append(tween::AnchoredMove(*_titleRect, _originalTitleAnchorPosition, 2))
        .Append(tween::FadeTo(this, _currentWeaponCanvasGroup, 1, 2))
        .Append(tween::To(
            this, [&weapon] { return weapon.AnchorMin(); }, [&weapon](Vector2 anchor) { weapon.SetAnchorMin(anchor); },
            Vector2{0.25F, y}, 2))
        .Join(tween::To(
            this, [&weapon] { return weapon.AnchorMax(); }, [&weapon](Vector2 anchor) { weapon.SetAnchorMax(anchor); },
            Vector2{0.75F, y}, 2))
        .Play();
}

}  // namespace karvex::weapons
